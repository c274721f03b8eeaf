/*
 * Draws batched triangles and lines with OpenGL into frame buffers attached to textures, and
 * copies the screen texture to the window. BeginScene picks the target, the draw calls append to
 * one batch while mode and state stay the same, and Flush sends that batch before a change that
 * would affect it. Version numbers keep CPU pixels and their GL copies in step: Upload sends
 * changed CPU pixels, CopyToCpu fetches drawn ones. The context has to be current on the calling
 * thread, and the program and vertex layout set up in Init serve all later draws.
 */
#include "window/gl_renderer.h"

// Has to come before glext.h, which otherwise declares only pointer types for the newer GL
// functions and not the functions called here.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstring>

#include "window/sdl_window.h"

namespace {

// Six 4-byte words without padding, 24 bytes in all: Append copies a vertex as six floats.
struct GlVertex {
    float x, y, z, u, v;
    uint32_t colour;  // bytes B, G, R, A
};

enum Attribute : GLuint { kPosition, kTexCoord, kColour };
// The numbers are those the fragment shader compares mode with: it tests for 0 and 2, and 1 falls
// through to the multiplication.
enum ShadeMode : GLint { kUntextured, kModulate, kAddColour };

// Surface pixels to clip space without a flip: row 0 of every surface is GL's y = 0, the
// first row in memory, as in the CPU masters.
constexpr const char* kVertexShader = R"(#version 120
attribute vec3 position;
attribute vec2 texCoord;
attribute vec4 colour;
uniform vec2 scale;
varying vec2 uv;
varying vec4 tint;
void main() {
    gl_Position = vec4(position.x * scale.x - 1.0, position.y * scale.y - 1.0, position.z * 2.0 - 1.0, 1.0);
    uv = texCoord;
    tint = colour.bgra;
}
)";

// Alpha is multiplied in both textured modes; only the colour differs. A texel of 0.7 with a tint
// of 0.5 gives 0.35 in mode 1, and 1.2 cut to 1.0 in mode 2.
constexpr const char* kFragmentShader = R"(#version 120
uniform sampler2D image;
uniform int mode;
uniform bool opaque;
varying vec2 uv;
varying vec4 tint;
void main() {
    if (mode == 0) {
        gl_FragColor = tint;
        return;
    }
    vec4 texel = texture2D(image, uv);
    if (opaque) {
        texel.a = 1.0;
    }
    gl_FragColor = mode == 2 ? vec4(min(texel.rgb + tint.rgb, 1.0), texel.a * tint.a) : texel * tint;
}
)";

GLuint CompileShader(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        *error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A difference found here ends the batch, so a DrawState field that ApplyState uses has to be
// compared here too, or draws would run with another draw's setting.
bool SameState(const DrawState& a, const DrawState& b) {
    return a.texture == b.texture && a.blend == b.blend && a.filter == b.filter && a.clampU == b.clampU &&
           a.clampV == b.clampV && a.clip.x0 == b.clip.x0 && a.clip.y0 == b.clip.y0 &&
           a.clip.x1 == b.clip.x1 && a.clip.y1 == b.clip.y1;
}

GlVertex ToGl(const hgeVertex& v) {
    return {v.x, v.y, v.z, v.tx, v.ty, v.col};
}

}  // namespace

// The GL side of one texture. The version starts at a value no ordinary count reaches, so the
// first Upload sends the pixels. The frame and depth buffers stay 0 until the texture is drawn
// into. The three flags mirror the parameters Gpu sets at creation, nearest and repeat, so that
// ApplyState touches GL only on a change.
struct GlRenderer::GpuTexture {
    GLuint name = 0, frameBuffer = 0, depthBuffer = 0;
    int width = 0, height = 0;
    uint64_t version = ~uint64_t{0};
    bool filter = false, clampU = false, clampV = false;
};

std::unique_ptr<GlRenderer> GlRenderer::Create(SdlWindow* window, std::string* error) {
    SDL_GLContext context = SDL_GL_CreateContext(window->SdlHandle());
    if (!context) {
        *error = SDL_GetError();
        return nullptr;
    }
    // The renderer owns the context from here on: when Init fails, the destructor deletes it.
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window, context));
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

GlRenderer::GlRenderer(SdlWindow* window, void* context) : window_(window), context_(context) {}

GlRenderer::~GlRenderer() {
    // Binding a window that is gone would have the driver ask its size; the context is current
    // on this thread anyway.
    if (window_->StillShown()) {
        SDL_GL_MakeCurrent(window_->SdlHandle(), context_);
    }
    // ForgetTexture may still flush a batch, so the textures go while the program and the vertex
    // buffer exist. Each call erases its entry, which ends the loop.
    while (!textures_.empty()) {
        ForgetTexture(textures_.begin()->first);
    }
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteProgram(program_);
    SDL_GL_DeleteContext(context_);
}

bool GlRenderer::Init(std::string* error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Only the major digit is looked at: 1 is refused, 2 needs the extension, and from 3 on
    // frame-buffer objects are part of the core.
    if (!version || version[0] < '2' ||
        (version[0] < '3' && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))) {
        *error = std::string("OpenGL ") + (version ? version : "?") + " has no frame-buffer objects";
        return false;
    }
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
    const GLuint fragment = vertex ? CompileShader(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fragment) {
        // When the vertex shader failed, this is 0, which glDeleteShader ignores.
        glDeleteShader(vertex);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Locations take effect at link time, so they are bound before glLinkProgram.
    glBindAttribLocation(program_, kPosition, "position");
    glBindAttribLocation(program_, kTexCoord, "texCoord");
    glBindAttribLocation(program_, kColour, "colour");
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and go together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        *error = "the shaders do not link";
        return false;
    }
    // glUniform calls act on the program in use, so this comes before the first of them.
    glUseProgram(program_);
    scaleLocation_ = glGetUniformLocation(program_, "scale");
    modeLocation_ = glGetUniformLocation(program_, "mode");
    opaqueLocation_ = glGetUniformLocation(program_, "opaque");
    glUniform1i(glGetUniformLocation(program_, "image"), 0);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColour);
    // The pointers remember the buffer bound now. Flush refills that same buffer, so they need no
    // setting again.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), nullptr);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, u)));
    // Normalised, so a byte of 255 arrives as 1.0. The bytes come as B, G, R, A, and the vertex
    // shader's colour.bgra puts them into R, G, B, A order.
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, colour)));
    // A row of 4-byte pixels is a multiple of 4 long, so rows are read and written without gaps.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

// Finds or creates the GL copy. The reference stays good while other textures are added, because
// the map holds pointers, but ends with ForgetTexture. A new copy has storage and no pixels yet:
// Upload has to fill it.
GlRenderer::GpuTexture& GlRenderer::Gpu(IDirect3DTexture9* texture) {
    auto found = textures_.find(texture);
    // A texture released without a word may come back at the same address in another size.
    if (found != textures_.end() &&
        (found->second->width != texture->Width() || found->second->height != texture->Height())) {
        ForgetTexture(texture);
    }
    // Looked up anew, since the old entry may just have been erased; a missing one comes back as
    // an empty pointer.
    std::unique_ptr<GpuTexture>& slot = textures_[texture];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        slot->width = texture->Width();
        slot->height = texture->Height();
        glGenTextures(1, &slot->name);
        glBindTexture(GL_TEXTURE_2D, slot->name);
        // GL's default minifying filter expects mipmaps, which are not made here; the texture
        // would count as incomplete without this line.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    return *slot;
}

// Equal versions mean the GL copy is current. EndScene and CopyToCpu record the version after
// drawing, so drawn pixels are not overwritten with the CPU's older ones.
void GlRenderer::Upload(IDirect3DTexture9* texture, GpuTexture& gpu) {
    const uint64_t version = texture->Version();
    if (gpu.version == version) {
        return;
    }
    Flush();
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), GL_BGRA, GL_UNSIGNED_BYTE,
                    texture->Pixels());
    gpu.version = version;
}

void GlRenderer::EnsureFrameBuffer(IDirect3DTexture9* texture, GpuTexture& gpu, bool depth) {
    // Attachments belong to the frame buffer object, so they are made once and come back with each
    // later bind.
    if (gpu.frameBuffer == 0) {
        glGenFramebuffers(1, &gpu.frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.frameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.name, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.frameBuffer);
    if (depth && gpu.depthBuffer == 0) {
        glGenRenderbuffers(1, &gpu.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture->Width(), texture->Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depthBuffer);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

void GlRenderer::BeginScene(const RenderSurface& surface) {
    surface_ = surface;
    GpuTexture& gpu = Gpu(surface.colour);
    Upload(surface.colour, gpu);
    EnsureFrameBuffer(surface.colour, gpu, surface.depth != nullptr);
    const int width = surface.colour->Width(), height = surface.colour->Height();
    glViewport(0, 0, width, height);
    // A width of 800 gives a scale of 0.0025: x = 0 lands at -1, 400 at 0 and 800 at 1.
    glUniform2f(scaleLocation_, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
    // A depth buffer stays attached once made, so the test follows what this scene's surface asks
    // for, not what the frame buffer has.
    if (surface.depth) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void GlRenderer::EndScene() {
    Flush();
    // Other targets are read back at once. The screen stays on the GPU, which saves a read per
    // frame; ReadBack can still fetch it.
    if (surface_.colour && !surface_.screen) {
        CopyToCpu(surface_.colour);
    } else if (surface_.colour) {
        // Marks the drawn pixels as current without a read, so the next BeginScene does not upload
        // the CPU's copy over them.
        Gpu(surface_.colour).version = surface_.colour->Version();
    }
    surface_ = {};
}

void GlRenderer::CopyToCpu(IDirect3DTexture9* surface) {
    GpuTexture& gpu = Gpu(surface);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.frameBuffer);
    glReadPixels(0, 0, surface->Width(), surface->Height(), GL_BGRA, GL_UNSIGNED_BYTE, surface->Pixels());
    // Taken after Pixels() was called, so even if that call raises the version, Upload does not
    // send the same pixels back.
    gpu.version = surface->Version();
}

void GlRenderer::ReadBack(IDirect3DTexture9* surface) {
    auto found = textures_.find(surface);
    // A texture without a frame buffer was never drawn into, so GL holds nothing its CPU pixels
    // lack.
    if (found == textures_.end() || found->second->frameBuffer == 0) {
        return;
    }
    Flush();
    CopyToCpu(surface);
    // CopyToCpu leaves its own frame buffer bound; without this the rest of the scene would be
    // drawn into the wrong surface.
    if (surface_.colour) {
        glBindFramebuffer(GL_FRAMEBUFFER, Gpu(surface_.colour).frameBuffer);
    }
}

void GlRenderer::Clear(uint32_t argb) {
    Flush();
    // The scissor would limit glClear to the last batch's clip rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                 static_cast<float>(argb >> 24) / 255.0f);
    glClearDepth(1.0);
    // glClear obeys the depth mask, which the last batch may have switched off. It needs no
    // restoring, as ApplyState sets it for each batch.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (surface_.depth ? GL_DEPTH_BUFFER_BIT : 0));
    glEnable(GL_SCISSOR_TEST);
}

// The count has to be a multiple of 3: a leftover vertex would form a triangle with the first ones
// of the next call in the same batch.
void GlRenderer::DrawTriangles(const hgeVertex* vertices, int count, const DrawState& state) {
    Append(GL_TRIANGLES, vertices, count, state);
}

void GlRenderer::DrawLine(const hgeVertex& from, const hgeVertex& to, const DrawState& state) {
    const hgeVertex line[2] = {from, to};
    Append(GL_LINES, line, 2, state);
}

void GlRenderer::Append(int mode, const hgeVertex* vertices, int count, const DrawState& state) {
    // Outside BeginScene and EndScene there is no target, and the draw is dropped.
    if (!surface_.colour) {
        return;
    }
    if (state.texture) {
        // A texture changed since the batch began draws with its old pixels first.
        Upload(state.texture, Gpu(state.texture));
    }
    // GL draws the whole batch with one mode and one state, so a change of either sends what has
    // gathered so far. Order is kept, which blending depends on.
    if (!batch_.vertices.empty() && (batch_.mode != mode || !SameState(batch_.state, state))) {
        Flush();
    }
    batch_.mode = mode;
    batch_.state = state;
    for (int i = 0; i < count; ++i) {
        const GlVertex v = ToGl(vertices[i]);
        // The colour's bits travel as a float word but are not computed with; GL reads them back
        // as four bytes.
        const auto* words = reinterpret_cast<const float*>(&v);
        batch_.vertices.insert(batch_.vertices.end(), words, words + sizeof(GlVertex) / sizeof(float));
    }
}

void GlRenderer::ApplyState(const DrawState& state) {
    const ClipRect& clip = state.clip;
    // x1 and y1 lie just outside the rectangle: 10 to 50 is 40 wide. No flip is needed, as row 0
    // is GL's y = 0.
    glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    glBlendFunc(GL_SRC_ALPHA, (state.blend & BLEND_ALPHABLEND) ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    glDepthMask((state.blend & BLEND_ZWRITE) ? GL_TRUE : GL_FALSE);
    // The shader returns before it samples in this mode, so the texture left bound does not
    // matter.
    if (!state.texture) {
        glUniform1i(modeLocation_, kUntextured);
        return;
    }
    glUniform1i(modeLocation_, (state.blend & BLEND_COLORADD) ? kAddColour : kModulate);
    glUniform1i(opaqueLocation_, state.texture->HasAlpha() ? 0 : 1);
    GpuTexture& gpu = Gpu(state.texture);
    // glTexParameteri acts on the bound texture, so the bind precedes the filter and wrap changes.
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    if (gpu.filter != state.filter) {
        const GLint filter = state.filter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gpu.filter = state.filter;
    }
    if (gpu.clampU != state.clampU || gpu.clampV != state.clampV) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, state.clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, state.clampV ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        gpu.clampU = state.clampU;
        gpu.clampV = state.clampV;
    }
}

// Draws into whichever frame buffer is bound, so it has to run before the target changes. Only the
// vertices are cleared; the old state stays and is ignored while the batch is empty.
void GlRenderer::Flush() {
    if (batch_.vertices.empty()) {
        return;
    }
    ApplyState(batch_.state);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Fresh storage each time, so the driver need not wait for an earlier draw that still reads
    // the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(float)),
                 batch_.vertices.data(), GL_STREAM_DRAW);
    // 36 floats are 144 bytes, which at 24 bytes a vertex makes 6 vertices.
    const auto count = static_cast<GLsizei>(batch_.vertices.size() * sizeof(float) / sizeof(GlVertex));
    glDrawArrays(static_cast<GLenum>(batch_.mode), 0, count);
    batch_.vertices.clear();
}

void GlRenderer::Present(IDirect3DTexture9* screen) {
    if (!window_->StillShown()) {
        batch_.vertices.clear();
        return;
    }
    Flush();
    const auto found = textures_.find(screen);
    if (found == textures_.end()) {
        return;
    }
    const ViewRect view = window_->View();
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_->SdlHandle(), &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, found->second->frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor would cut both the clear, which blackens the area around the view, and the blit.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Row 0 of the screen is the window's top, GL's last row: the copy flips it.
    const bool sameSize = view.width == screen->Width() && view.height == screen->Height();
    // With a drawable 720 high, view.y = 60 and a view height of 600, row 0 goes to y = 660 and
    // the last row ends at 60.
    glBlitFramebuffer(0, 0, screen->Width(), screen->Height(), view.x, drawableHeight - view.y,
                      view.x + view.width, drawableHeight - view.y - view.height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glEnable(GL_SCISSOR_TEST);
    SDL_GL_SwapWindow(window_->SdlHandle());
    // The window's own buffer is left bound, so drawing resumes only after BeginScene binds a
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ForgetTexture(IDirect3DTexture9* texture) {
    auto found = textures_.find(texture);
    if (found == textures_.end()) {
        return;
    }
    // The waiting batch still needs these pixels. Flush also reads the texture object itself, so
    // the caller has to forget a texture before releasing it.
    if (batch_.state.texture == texture) {
        Flush();
    }
    GpuTexture& gpu = *found->second;
    // GL ignores the name 0, so a texture that was never a target needs no test.
    glDeleteFramebuffers(1, &gpu.frameBuffer);
    glDeleteRenderbuffers(1, &gpu.depthBuffer);
    glDeleteTextures(1, &gpu.name);
    textures_.erase(found);
}
