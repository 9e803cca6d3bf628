/*
 * Carries the motion choice in two steps: the option's callback puts it in the shared request, and
 * applyMotionChoice later moves it into the settings store.
 */
#include "app/motion_option.h"

#include "data/motion_setting.h"
#include "engine/quoted_text.h"
#include "engine/settings.h"

engine::AppOption reducedMotionOption(const std::shared_ptr<start::Request>& request) {
    engine::AppOption o;
    o.name = "--reduced-motion";
    o.value = engine::AppOption::Value::Optional;
    o.valueName = "on|off";
    o.help = "less motion: short cross-fades, no drifting, blinking or wiggling; remembered (off forgets it)";
    o.take = [request](const std::string& value, std::string& error) {
        // The option without a value counts as "on".
        if (value.empty() || value == "on") {
            request->reducedMotion = true;
        } else if (value == "off") {
            request->reducedMotion = false;
        } else {
            error = "--reduced-motion wants on or off, not " + engine::quotedText(value);
            return false;
        }
        return true;
    };
    return o;
}

void applyMotionChoice(start::Request& request) {
    engine::SettingsStore& store = *engine::SettingsStore::getInstance();
    if (request.reducedMotion) {
        motion_setting::remember(store, *request.reducedMotion);
        // Emptied once saved, so a second call does not save it again.
        request.reducedMotion.reset();
    }
    // Runs without a new choice too, so an earlier saved one takes effect.
    motion_setting::apply(store);
}
