#include "page_address.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "address_options.h"

namespace engine::web {
namespace {

// The fragment's items ("name=value"), one a line, decoded, a malformed one
// as "?" and the item; the fragment is then gone from the address. The
// length of their UTF-8 text with its end, for the copy.
// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(int, js_address_options_size, (), {
    const options = [];
    for (const item of location.hash.slice(1).split('&').filter(item => item.length > 0)) {
        const eq = item.indexOf('=');
        try {
            options.push(eq < 0 ? decodeURIComponent(item)
                                : decodeURIComponent(item.slice(0, eq)) + '=' + decodeURIComponent(item.slice(eq + 1)));
        } catch (e) {
            options.push('?' + item);
        }
    }
    if (location.hash) history.replaceState(history.state, "", location.pathname + location.search);
    Module.addressOptions = options.join('\n');
    return lengthBytesUTF8(Module.addressOptions) + 1;
});
EM_JS(void, js_address_options_copy, (char* out, int size), { stringToUTF8(Module.addressOptions, out, size); });
EM_JS(char*, js_page_address, (), {
    const address = location.href.split('#')[0];
    const size = lengthBytesUTF8(address) + 1;
    const out = _malloc(size);
    stringToUTF8(address, out, size);
    return out;
});
// clang-format on

std::vector<std::string> addressOptions() {
    std::string listed(static_cast<size_t>(js_address_options_size()), '\0');
    js_address_options_copy(listed.data(), static_cast<int>(listed.size()));
    listed.resize(std::strlen(listed.c_str()));
    std::vector<std::string> args;
    for (size_t at = 0; at < listed.size();) {
        const size_t end = std::min(listed.find('\n', at), listed.size());
        args.push_back(listed.substr(at, end - at));
        at = end + 1;
    }
    return args;
}

}  // namespace

ShellOptions readPageAddress(const AppDescription& app, std::string& refused, std::string& words) {
    ShellOptions options;
    if (!parseAddressOptions(addressOptions(), app, options, refused, words)) return ShellOptions{};
    return options;
}

std::string pageAddressWithoutFragment() {
    char* address = js_page_address();
    std::string text(address);
    std::free(address);
    return text;
}

}  // namespace engine::web
