/*
 * Turns recorded graphics calls and saved settings into lines of text, and those lines into one
 * hash and a readable digest. drawListLines finds the last frame and feeds its calls in order to a
 * Lister, which remembers the texture, blend, matrix and position pointer set so far and writes
 * lines when a draw call arrives. A draw is therefore described by the calls before it, and their
 * order must be kept. loadedImageNames supplies file names for texture ids, so the raw ids stay
 * out of the text.
 */
#include "final_state.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/director.h"
#include "engine/texture.h"
#include "support/fnv1a.h"

namespace determinism {
namespace {

using Call = engine::RecordingGraphicsDevice::Call;

// A coordinate rounded to 1/64 unit, written shortest ("12", "12.5", "-0.015625").
std::string units(float v) {
    // Going through an integer also removes negative zero: -0.001 * 64 rounds to 0 and prints "0",
    // not "-0". As an example of rounding, 12.51 * 64 = 800.64 becomes 801 and prints as
    // 12.515625.
    const long long k = std::llround(static_cast<double>(v) * 64.0);
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", static_cast<double>(k) / 64.0);
    return text;
}

std::string blendName(const engine::BlendFunc& blend) {
    if (blend == engine::BlendFunc::ALPHA_NON_PREMULTIPLIED) return "alpha";
    if (blend == engine::BlendFunc::ADDITIVE) return "additive";
    return "blend" + std::to_string(static_cast<int>(blend.src)) + "/" + std::to_string(static_cast<int>(blend.dst));
}

// The colour of the vertices, once when they all agree.
std::string colours(const uint8_t* rgba, int vertices) {
    // Every vertex is compared with vertex 0, four bytes each; a single differing channel makes
    // the line list all the vertices.
    bool same = true;
    for (int i = 1; i < vertices; ++i)
        for (int c = 0; c < 4; ++c) same = same && rgba[i * 4 + c] == rgba[c];
    std::string out = " rgba";
    for (int i = 0; i < (same ? 1 : vertices); ++i) {
        out += ' ';
        for (int c = 0; c < 4; ++c) {
            if (c) out += ',';
            out += std::to_string(rgba[i * 4 + c]);
        }
    }
    return out;
}

// " x,y" in units; appended piece by piece (GCC 12 misreads `" " + std::string&&` at -O3).
void appendPoint(std::string& line, float x, float y) {
    line += ' ';
    line += units(x);
    line += ',';
    line += units(y);
}

// What the device has been told so far in this frame.
struct DeviceState {
    engine::TextureId texture = 0;
    engine::BlendFunc blend;
    engine::Mat4 modelView;
    // Points into the call list given to drawListLines, so that list must stay unchanged while the
    // Lister reads it.
    const Call* positions = nullptr;
};

class Lister {
public:
    explicit Lister(const TextureNames& names) : names_(names) {}

    void feed(const Call& c) {
        if (c.op == "bindTexture" && c.first == 0) state_.texture = c.texture;
        if (c.op == "setBlendFunc") state_.blend = c.blend;
        if (c.op == "setMatrixUniforms") state_.modelView = c.modelView;
        if (c.op == "setAttribPointer" && c.attrib == engine::VertexAttrib::Position) state_.positions = &c;
        if (c.op == "drawQuads") quads(c);
        if (c.op == "drawArrays") arrays(c);
    }

    std::vector<std::string> lines;

private:
    std::string head(const char* kind) const {
        const auto found = names_.find(state_.texture);
        // An id without a name is "text", but id 0, nothing bound, is "none".
        const std::string texture = found != names_.end() ? found->second : state_.texture ? "text" : "none";
        return std::string(kind) + " " + texture + " " + blendName(state_.blend);
    }

    // Each quad of a batch is a command of its own: how the renderer batches does not show.
    void quads(const Call& c) {
        // A quad is four vertices of four floats, x and y first, and also 16 colour bytes, so q
        // indexes both arrays: the second quad starts at float 16 and at byte 16. Positions are
        // written as recorded, without the matrix that arrays applies.
        for (std::size_t q = 0; q + 16 <= c.data.size(); q += 16) {
            std::string line = head("quad");
            for (std::size_t v = q; v < q + 16; v += 4) appendPoint(line, c.data[v], c.data[v + 1]);
            line += colours(&c.colors[q], 4);
            lines.push_back(line);
        }
    }

    // Custom draws use the textured program, which has no vertex colour.
    void arrays(const Call& c) {
        std::string line = head(c.primitive == engine::Primitive::TriangleStrip ? "strip" : "triangles");
        const Call* p = state_.positions;
        // Without a position pointer of at least two components the command still gets its line,
        // with no points.
        if (p && p->components >= 2) {
            for (int v = c.first; v < c.first + c.count; ++v) {
                const std::size_t at = static_cast<std::size_t>(v * p->components);
                // Stops at the end of the recorded data: with 2 components, vertex 3 needs floats
                // 6 and 7.
                if (at + 1 >= p->data.size()) break;
                const engine::Vec2 world = state_.modelView.transformPoint({p->data[at], p->data[at + 1]});
                appendPoint(line, world.x, world.y);
            }
        }
        lines.push_back(line);
    }

    const TextureNames& names_;
    DeviceState state_;
};

}  // namespace

std::string hex(uint64_t value) {
    // Sixteen digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TextureNames loadedImageNames(const std::string& folder) {
    TextureNames names;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (engine::Texture2D* texture = cache->getTextureForKey(name)) names[texture->getId()] = name;
    }
    return names;
}

std::vector<std::string> drawListLines(const std::vector<Call>& calls, const TextureNames& names) {
    // Stays 0 when no beginFrame was recorded, and then the whole list is read. State set before
    // the chosen frame is not carried into it.
    std::size_t first = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].op == "beginFrame") first = i;
    Lister lister(names);
    for (std::size_t i = first; i < calls.size(); ++i) lister.feed(calls[i]);
    return lister.lines;
}

std::vector<std::string> valueLines(const engine::SettingsStore::Values& values) {
    std::vector<std::string> lines;
    for (const auto& [key, value] : values) lines.push_back(key + "=" + value);
    return lines;
}

std::string commandDigest(std::size_t index, const std::string& command) {
    // Kind, texture and blend are the first three words.
    std::istringstream words(command);
    std::string kind, texture, blend;
    words >> kind >> texture >> blend;
    // The hash covers the whole command, so a moved vertex or a changed colour shows here although
    // only three words are spelled out. Those words are split at spaces, so texture names must not
    // contain any.
    return std::to_string(index) + " " + kind + " " + texture + " " + blend + " " + hex(test_support::fnv1a(command));
}

uint64_t FinalState::hash() const {
    uint64_t h = test_support::fnv1a("");
    for (const auto* lines : {&values, &commands}) {
        // Each line continues from the hash so far, and the newline keeps "ab", "c" apart from
        // "a", "bc".
        for (const std::string& line : *lines) h = test_support::fnv1a(line + "\n", h);
        // Closes each list, so a line moving from the values to the commands changes the hash.
        h = test_support::fnv1a("--\n", h);
    }
    return h;
}

std::string FinalState::digest() const {
    std::string text = "# saved values\n";
    for (const std::string& line : values) text += line + "\n";
    text += "# the last frame's draw list: index, kind, texture, blend, hash of the command\n";
    for (std::size_t i = 0; i < commands.size(); ++i) text += commandDigest(i, commands[i]) + "\n";
    return text;
}

}  // namespace determinism
