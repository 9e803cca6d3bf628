// The OpenGL ES 2 back end of GraphicsDevice. Needs a current GLES2 context
// (the desktop shell makes one with SDL) from init() until destruction.
//
// Vertices always go through buffer objects, as WebGL demands: calls made
// during a frame are recorded with copies of their vertices, and endFrame()
// streams the frame's vertices into one buffer and replays the draws.
// Both built-in programs draw with one GL program (white stands in for a
// missing vertex colour); runs that are all white go through a plain
// texture program instead. Consecutive four-vertex strips and quads that share
// texture, blend and matrix are merged into one indexed draw; their
// vertices are sent as given (no transform on the CPU), so the pixels are
// those of one draw per band.
//
// Nothing is drawn that could not change a pixel: quads wholly outside the
// view, or whose vertices all have alpha 0 under source-alpha blending, are
// dropped, and draws whose
// every fragment is opaque under ordinary alpha blending go without
// blending (the same result, without reading the frame back).
//
// Small textures (sprites' images, labels' text) share atlas pages, each
// image inside a one-texel border copied from its edges so that filtering
// samples as clamp-to-edge would; texture coordinates are moved into the
// page as vertices are recorded. Ids handed out stay one per texture.
// Until the first frame is shown, small images get textures of their own
// (making a page would hold that frame up); they move into a page as the
// second frame begins.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/graphics.h"

namespace engine {

class GlesGraphicsDevice : public GraphicsDevice {
public:
    GlesGraphicsDevice();
    ~GlesGraphicsDevice() override;

    /// Compiles the built-in programs and makes the buffers; false (logged) on failure.
    /// Merging is on unless the environment sets ENGINE_GL_MERGE=0 (likewise
    /// ENGINE_GL_ATLAS=0 and ENGINE_GL_LEAN=0 for the other two); with
    /// ENGINE_GL_STATS=1 every frame is finished and logged with its GL draw
    /// calls, texture binds and drawing time (scripts/bench reads the lines).
    bool init();

    TextureId createTexture(int width, int height, const uint8_t* rgba) override;
    void deleteTexture(TextureId id) override;
    void setViewport(int x, int y, int width, int height) override;
    void beginFrame(int pixelWidth, int pixelHeight, const Color4B& clear) override;
    void endFrame() override;
    void useProgram(BuiltinProgram program) override;
    void setMatrixUniforms(const Mat4& modelView, const Mat4& projection) override;
    void enableAttributes(bool position, bool color, bool texCoord) override;
    void bindTexture(int unit, TextureId id) override;
    void setBlendFunc(const BlendFunc& blend) override;
    void setAttribPointer(VertexAttrib attrib, int components, const float* data, int vertexCount) override;
    void drawArrays(Primitive primitive, int first, int count) override;
    void drawQuads(const QuadVertex* vertices, int quadCount) override;
    bool readPixels(int width, int height, std::vector<uint8_t>& rgba) override;
    /// The driver holds the uploaded image: the decoded copy can go.
    bool keepsTexturePixels() const override { return false; }

    /// Off: every draw call reaches GL on its own (to compare pixels with merging on).
    void setMerging(bool on) { merging_ = on; }
    bool isMerging() const { return merging_; }
    /// Off: every quad is drawn and blended as given (to compare pixels).
    void setLean(bool on) { lean_ = on; }
    /// How often the frame waits for the GPU and asks GL for errors. Both make
    /// a browser wait on its GPU process (WebGL reports its errors in the
    /// console anyway), so a page waits never and checks every few seconds.
    void setFrameChecks(bool waitForEachFrame, int errorCheckEveryFrames) {
        waitEachFrame_ = waitForEachFrame;
        errorCheckEvery_ = errorCheckEveryFrames;
    }
    /// Off: every texture gets a GL texture of its own (before any is made).
    void setAtlas(bool on) { atlas_ = on; }
    /// Atlas pages made so far.
    int atlasPageCount() const { return static_cast<int>(pages_.size()); }
    /// GL errors this device has seen (the first ones are logged as found).
    int glErrorCount() const { return glErrors_; }
    /// GL errors seen by every device of the process so far (tests check it).
    static int glErrorsInProcess();

private:
    struct Program {
        uint32_t id = 0;
        int matrixLocation = -1;
        int samplerLocation = -1;
        Mat4 loaded;  // the matrix uniform as last loaded
        bool loadedValid = false;
    };
    // What the caller has set so far (program, attributes, texture id, blend).
    struct CallerState {
        BuiltinProgram program = BuiltinProgram::PositionTextureColor;
        TextureId texture = 0;
        BlendFunc blend;
        bool attribs[3] = {false, false, false};
    };
    // What a recorded draw needs of GL: its vertices carry the rest.
    struct State {
        Mat4 mvp;
        uint32_t texture = 0;  // the GL texture
        BlendFunc blend;
        bool operator==(const State& o) const;
    };
    struct Draw {
        State state;
        bool quads = false;   // indexed quads (strip order) rather than a plain glDrawArrays
        bool opaque = false;  // every fragment has alpha 1: blending would change nothing
        bool white = false;   // every vertex is opaque white: the plain program will do
        uint32_t mode = 0;    // glDrawArrays' primitive
        int firstVertex = 0;  // in frameVertices_
        int count = 0;        // quads, or vertices for glDrawArrays
    };
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;  // texels, border included
    };
    struct TextureEntry {
        uint32_t gl = 0;                       // the GL texture: its own, or its page
        float u0 = 0, v0 = 0, du = 1, dv = 1;  // where the image lies in it
        int page = -1;                         // -1: a texture of its own
        bool opaque = false;                   // every texel has alpha 255
        Slot slot;
    };
    struct Shelf {
        int y = 0, height = 0, nextX = 0;
    };
    struct Page {
        uint32_t gl = 0;
        std::vector<Shelf> shelves;
        std::vector<Slot> freeSlots;
        int nextY = 0;
    };
    // A small image made before the first frame ended, kept for a page.
    struct EarlyTexture {
        TextureId id = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> bordered;  // as packIntoPage wants it
    };
    struct Staged {
        int components = 0;
        std::vector<float> data;
    };

    bool placeInPage(int w, int h, TextureEntry& entry);
    bool allocate(Page& page, int w, int h, Slot& slot);
    bool packIntoPage(int width, int height, const std::vector<uint8_t>& bordered, TextureEntry& entry);
    void packEarlyTextures();
    const TextureEntry* boundTexture() const;
    void releaseTexture(const TextureEntry& entry);
    void moveIntoPage(int firstVertex);
    void addDraw(bool quads, uint32_t mode, int firstVertex, int count);
    bool drawsNothing(const QuadVertex* quad) const;
    int dropQuadsThatDrawNothing(int firstVertex, int quadCount);
    bool isOpaque(int firstVertex) const;
    bool isWhite(int firstVertex) const;
    void makePlainProgram();
    void replay();
    void applyState(const Draw& d, bool& first, State& applied, Program*& program);
    bool makeProgram(Program& program, const char* vertexSource, const char* fragmentSource);
    void applyBlending(bool on, bool& first, bool& applied);
    void pointAttributes(int firstVertex);
    void whitenWithoutColour(int firstVertex);
    void checkErrors(const char* where);

    Program coloured_, plain_;  // plain_ is made after the first frame
    bool plainTried_ = false;
    CallerState state_;
    Mat4 mvps_[2];  // each program's matrix uniform, as last loaded
    Staged staged_[3];
    std::vector<QuadVertex> frameVertices_;
    std::vector<Draw> draws_;
    std::unordered_map<TextureId, TextureEntry> textures_;
    TextureId nextTexture_ = 1;
    std::vector<Page> pages_;
    std::vector<EarlyTexture> early_;             // in the order they were made
    std::vector<TextureEntry> deferredReleases_;  // textures a recorded draw may still use
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
    bool merging_ = true;
    bool atlas_ = true;
    bool lean_ = true;
    bool statsLog_ = false;
    long frameNumber_ = 0;
    long frameStartDraws_ = 0;
    int frameBinds_ = 0;
    double frameStartMs_ = 0;
    bool ready_ = false;
    int glErrors_ = 0;
    bool waitEachFrame_ = true;
    int errorCheckEvery_ = 1;                            // frames; 0: never
    int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;  // pixels from the top left; 0 wide: the whole frame
};

}  // namespace engine
