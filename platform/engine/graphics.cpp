/*
 * Draws the game's shapes onto the screen texture or a render target through a renderer backend.
 * Start must come before any scene, and shapes are drawn only inside one. Open scenes form a
 * stack, but the backend has just one running at a time: a nested scene pauses the outer one,
 * which resumes when it ends. The current transform is applied to the vertices here, so the
 * backend receives surface coordinates along with the clip and texture state. Ending the screen's
 * scene presents the picture.
 */
#include "engine/graphics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Every blend mode multiplies the source by its alpha, so a primitive whose corners are all
// fully transparent changes no pixel (unless it writes depth); the scene fades draw one over
// the whole screen every frame.
bool Invisible(const hgeVertex* vertices, int count, int blend) {
    if ((blend & BLEND_ZWRITE) != 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Alpha is the top byte of the colour: 0x00FFFFFF is invisible, while 0x01000000 in a
        // single corner is enough to draw.
        if ((vertices[i].col >> 24) != 0) {
            return false;
        }
    }
    return true;
}

bool ClampFromSampler(IDirect3DDevice9* device, D3DSAMPLERSTATETYPE type) {
    DWORD mode = D3DTADDRESS_WRAP;
    // The mode starts as wrap, so wrapping also holds if the call leaves it unset.
    device->GetSamplerState(0, type, &mode);
    return mode == D3DTADDRESS_CLAMP || mode == D3DTADDRESS_BORDER;
}

}  // namespace

Graphics::Graphics(EngineLog& log) : log_(log) {}

Graphics::~Graphics() {
    // Must come first: it ends the open scenes, which still use the targets' textures. Stop itself
    // keeps the targets, so they last through a restart and go only here or in FreeTarget.
    Stop();
    for (HTARGET target : targets_) {
        target->texture->Release();
        delete target;
    }
}

// Can be called again to restart, as it stops first. The backend is taken over even on failure,
// when Stop destroys it and leaves nothing half started.
bool Graphics::Start(int width, int height, bool zbuffer, std::unique_ptr<IRenderBackend> backend) {
    Stop();
    backend_ = std::move(backend);
    device_ = new IDirect3DDevice9();
    d3d_ = new IDirect3D9();
    if (!ResizeScreen(width, height, zbuffer)) {
        Stop();
        return false;
    }
    return true;
}

void Graphics::Stop() {
    // The order matters: ending a scene calls the backend, and ForgetTexture does nothing without
    // one, so both must happen before backend_ is reset.
    while (InScene()) {
        EndScene();
    }
    if (screen_.texture) {
        ForgetTexture(screen_.texture);
        screen_.texture->Release();
        screen_.texture = nullptr;
    }
    backend_.reset();
    if (device_) {
        device_->Release();
        device_ = nullptr;
    }
    if (d3d_) {
        d3d_->Release();
        d3d_ = nullptr;
    }
}

bool Graphics::ResizeScreen(int width, int height, bool zbuffer) {
    // A render target: every frame clears it whole.
    IDirect3DTexture9* texture =
        IDirect3DTexture9::Create(width, height, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET);
    // The new texture is made before the old one is released, so a failed resize keeps the old
    // screen in use.
    if (!texture) {
        log_.Write(
            ("Can't create a screen of " + std::to_string(width) + "x" + std::to_string(height)).c_str());
        return false;
    }
    if (screen_.texture) {
        ForgetTexture(screen_.texture);
        screen_.texture->Release();
    }
    screen_.texture = texture;
    // The emptied buffer is made again at the new size by SurfaceOf with the next scene.
    screen_.depth.clear();
    screen_.zbuffer = zbuffer;
    screen_.depthWritten = false;
    return true;
}

IDirect3DTexture9* Graphics::ReadScreen() {
    if (backend_ && screen_.texture) {
        // Has the backend bring the drawn pixels into the texture; without a backend the texture
        // is returned as it stands, possibly null.
        backend_->ReadBack(screen_.texture);
    }
    return screen_.texture;
}

bool Graphics::Drawable(const char* what) const {
    if (!InScene()) {
        log_.Write((std::string(what) + " outside Gfx_BeginScene/Gfx_EndScene ignored").c_str());
    }
    return InScene();
}

// A z-buffer is made with the first scene on its surface: a target nothing draws needs none.
RenderSurface Graphics::SurfaceOf(hgeRenderTarget* surface) {
    // Filled only while empty, so an outer scene that resumes after a nested one finds its depth
    // values as it left them.
    if (surface->zbuffer && surface->depth.empty()) {
        surface->depth.assign(static_cast<size_t>(surface->texture->Width()) * surface->texture->Height(), 1.0f);
    }
    return {surface->texture, surface->depth.empty() ? nullptr : &surface->depth, &surface->depthWritten,
            surface == &screen_};
}

bool Graphics::BeginScene(HTARGET target) {
    constexpr size_t kDeepestNesting = 8;
    if (!backend_) {
        log_.Write("Gfx_BeginScene before System_Initiate");
        return false;
    }
    // Looks up the pointer without reading through it, so a handle already freed is turned away.
    if (target && targets_.count(target) == 0) {
        log_.Write("Gfx_BeginScene: unknown render target");
        return false;
    }
    hgeRenderTarget* surface = target ? target : &screen_;
    const bool open = std::any_of(scenes_.begin(), scenes_.end(),
                                  [&](const OpenScene& scene) { return scene.surface == surface; });
    // A surface can be open only once in the stack. Eight scenes may be open together; the ninth
    // is refused.
    if (open || scenes_.size() >= kDeepestNesting) {
        log_.Write(open ? "Gfx_BeginScene: that surface is already being drawn"
                        : "Gfx_BeginScene: scenes nest too deep");
        return false;
    }
    if (InScene()) {
        backend_->EndScene();
    }
    // Saves the outer scene's transform and clip before they are replaced; EndScene puts them
    // back. Each scene starts with no transform and the whole surface as its clip.
    scenes_.push_back({surface, transform_, clip_});
    transform_ = Transform();
    clip_ = {0, 0, surface->texture->Width(), surface->texture->Height()};
    backend_->BeginScene(SurfaceOf(surface));
    return true;
}

void Graphics::EndScene() {
    if (!InScene()) {
        return;
    }
    // A copy, because pop_back destroys the entry and its saved state is needed below.
    const OpenScene scene = scenes_.back();
    if (scene.surface == &screen_) {
        // Taken before the outer transform returns, so it keeps the view the game had set as the
        // screen's scene ended. PumpWindow uses it to place the mouse.
        screenView_ = ScaleOf(transform_);
    }
    scenes_.pop_back();
    scene.surface->texture->MarkChanged();
    backend_->EndScene();
    transform_ = scene.outerTransform;
    clip_ = scene.outerClip;
    if (scene.surface == &screen_) {
        backend_->Present(screen_.texture);
    }
    if (InScene()) {
        // By now the outer transform and clip are back, and the backend takes up the outer surface
        // again.
        backend_->BeginScene(SurfaceOf(Current()));
    }
}

bool Graphics::OnUndrawnScreen() const {
    // Looks only at the innermost scene: a target drawn inside a skipped screen scene is still
    // drawn, since a later frame may show it.
    return !screenDrawn_ && !scenes_.empty() && scenes_.back().surface == &screen_;
}

void Graphics::Clear(uint32_t color) {
    if (Drawable("Gfx_Clear") && !OnUndrawnScreen()) {
        backend_->Clear(color);
    }
}

void Graphics::SetClipping(int x, int y, int width, int height) {
    hgeRenderTarget* surface = Current();
    if (!surface) {
        return;
    }
    const int surfaceWidth = surface->texture->Width(), surfaceHeight = surface->texture->Height();
    // Both zero lifts the clip. Only one of them zero gives an empty area instead.
    if (width == 0 && height == 0) {
        clip_ = {0, 0, surfaceWidth, surfaceHeight};
        return;
    }
    clip_.x0 = std::clamp(x, 0, surfaceWidth);
    clip_.y0 = std::clamp(y, 0, surfaceHeight);
    // The right edge comes from the unclamped x: x -10 and width 50 give 0 to 40, not 0 to 50. A
    // negative width counts as 0, and x0 as the lower bound keeps the edges in order.
    clip_.x1 = std::clamp(x + std::max(width, 0), clip_.x0, surfaceWidth);
    clip_.y1 = std::clamp(y + std::max(height, 0), clip_.y0, surfaceHeight);
}

void Graphics::SetTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                            float vscale) {
    // A vertical scale of zero is the call for no transform at all; the other arguments are then
    // ignored.
    if (vscale == 0.0f) {
        transform_ = Transform();
        return;
    }
    transform_ = {false, x, y, dx, dy, std::cos(rotation), std::sin(rotation), hscale, vscale};
}

hgeVertex Graphics::Apply(const hgeVertex& v) const {
    if (transform_.identity) {
        return v;
    }
    const Transform& t = transform_;
    // Scales and rotates about the point x, y, then shifts by dx, dy. With x 100, hscale 2, dx 10
    // and no rotation, a vertex at 110 lands at (110 - 100) * 2 + 100 + 10 = 130.
    const float sx = (v.x - t.x) * t.hscale, sy = (v.y - t.y) * t.vscale;
    hgeVertex out = v;
    out.x = sx * t.cos - sy * t.sin + t.x + t.dx;
    out.y = sx * t.sin + sy * t.cos + t.y + t.dy;
    return out;
}

ViewScale Graphics::ScaleOf(const Transform& t) {
    if (t.identity) {
        return {};
    }
    // The same mapping as Apply written as offset plus scale, without the rotation. With the
    // numbers there the offset is 100 * (1 - 2) + 10 = -90, and 110 * 2 - 90 is again 130.
    return {t.x * (1 - t.hscale) + t.dx, t.y * (1 - t.vscale) + t.dy, t.hscale, t.vscale};
}

DrawState Graphics::StateFor(HTEXTURE texture, int blend) const {
    DrawState state;
    state.texture = texture;
    state.blend = blend;
    state.filter = filter_;
    // Read from the device at each draw, so address modes the game has set there take effect with
    // the next shape.
    state.clampU = ClampFromSampler(device_, D3DSAMP_ADDRESSU);
    state.clampV = ClampFromSampler(device_, D3DSAMP_ADDRESSV);
    state.clip = clip_;
    return state;
}

void Graphics::Draw(const hgeVertex* vertices, int count, HTEXTURE texture, int blend) {
    if (OnUndrawnScreen() || Invisible(vertices, count, blend)) {
        return;
    }
    // Room for a quad's two triangles, the largest count passed in; a shape with more vertices
    // needs a larger array.
    hgeVertex moved[6];
    for (int i = 0; i < count; ++i) {
        moved[i] = Apply(vertices[i]);
    }
    if (texture && texture->IsLocked() && !warnedLockedDraw_) {
        log_.Write("A locked texture is drawn; its pixels may be incomplete (said once)");
        warnedLockedDraw_ = true;
    }
    backend_->DrawTriangles(moved, count, StateFor(texture, blend));
}

void Graphics::RenderTriple(const hgeTriple* triple) {
    if (triple && Drawable("Gfx_RenderTriple")) {
        Draw(triple->v, 3, triple->tex, triple->blend);
    }
}

void Graphics::RenderQuad(const hgeQuad* quad) {
    if (quad && Drawable("Gfx_RenderQuad")) {
        const hgeVertex* v = quad->v;
        // Splits the quad along the diagonal from corner 0 to corner 2, so the corners must run
        // around its edge in order.
        const hgeVertex triangles[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        Draw(triangles, 6, quad->tex, quad->blend);
    }
}

void Graphics::RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
    if (!Drawable("Gfx_RenderLine") || OnUndrawnScreen()) {
        return;
    }
    const hgeVertex from = Apply({x1, y1, z, color, 0, 0});
    const hgeVertex to = Apply({x2, y2, z, color, 0, 0});
    // Lines follow the transform and the clip like the other shapes, but have no texture and use
    // the default blend.
    backend_->DrawLine(from, to, StateFor(nullptr, BLEND_DEFAULT));
}

HTARGET Graphics::CreateTarget(int width, int height, bool zbuffer, uint8_t flag) {
    IDirect3DTexture9* texture =
        IDirect3DTexture9::Create(width, height, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    if (!texture) {
        log_.Write(("Can't create a render target of " + std::to_string(width) + "x" + std::to_string(height))
                       .c_str());
        return nullptr;
    }
    // The depth buffer starts empty; SurfaceOf makes it if a scene is ever opened on a target with
    // zbuffer set.
    auto* target = new hgeRenderTarget{texture, {}, flag, zbuffer};
    targets_.insert(target);
    return target;
}

void Graphics::FreeTarget(HTARGET target) {
    // Removing the handle first filters out null, unknown and already freed ones before anything
    // reads through the pointer.
    if (targets_.erase(target) == 0) {
        return;
    }
    const bool open = std::any_of(scenes_.begin(), scenes_.end(),
                                  [&](const OpenScene& scene) { return scene.surface == target; });
    if (open) {
        log_.Write("Target_Free of a target being drawn: its scene ends");
        // Scenes nested inside the target's must end first. With screen, target and another target
        // open, the other ends, then this one, and the screen's scene resumes. The loop stops
        // because the target was found in the stack.
        while (Current() != target) {
            EndScene();
        }
        EndScene();
    }
    ForgetTexture(target->texture);
    target->texture->Release();
    delete target;
}

HTEXTURE Graphics::TargetTexture(HTARGET target) {
    return targets_.count(target) ? target->texture : nullptr;
}

void Graphics::ForgetTexture(IDirect3DTexture9* texture) {
    // Targets can be freed after Stop, when no backend is left to tell.
    if (backend_) {
        backend_->ForgetTexture(texture);
    }
}

bool Graphics::IsTargetTexture(IDirect3DTexture9* texture) const {
    // Callers rule out null first, as Texture_Free does: with no screen made, screen_.texture is
    // null too and would match.
    return texture == screen_.texture || std::any_of(targets_.begin(), targets_.end(), [&](HTARGET target) {
               return target->texture == texture;
           });
}
