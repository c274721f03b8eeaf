#include "core/engine/resource_records.h"

#include <iterator>

#include "core/engine/animation.h"
#include "core/engine/distortion_mesh.h"
#include "core/engine/font.h"
#include "core/engine/particle_system.h"
#include "core/engine/resource_manager.h"
#include "core/engine/resource_script.h"
#include "core/engine/sprite.h"
#include "core/engine/string_table.h"

namespace {

constexpr ModeConstant kBlendConstants[] = {
    {kTokColorMul, BLEND_COLORADD, false},    {kTokColorAdd, BLEND_COLORADD, true},
    {kTokAlphaBlend, BLEND_ALPHABLEND, true}, {kTokAlphaAdd, BLEND_ALPHABLEND, false},
    {kTokZWrite, BLEND_ZWRITE, true},         {kTokNoZWrite, BLEND_ZWRITE, false},
    {kTokVVLight, BLEND_VVLIGHT, true},
};

constexpr ModeConstant kAnimationConstants[] = {
    {kTokForward, HGEANIM_REV, false},      {kTokReverse, HGEANIM_REV, true},
    {kTokPingPong, HGEANIM_PINGPONG, true}, {kTokNoPingPong, HGEANIM_PINGPONG, false},
    {kTokLoop, HGEANIM_LOOP, true},         {kTokNoLoop, HGEANIM_LOOP, false},
};

int ReadBlend(RScriptParser& parser, int blend) {
    return parser.ReadModeBits(blend, kBlendConstants, std::size(kBlendConstants));
}

template <typename T>
T* FromHandle(void* handle) {
    return static_cast<T*>(handle);
}

// Engine sound handles are numbers; the record keeps them in its pointer-sized handle.
void* FromSound(uint32_t sound) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(sound));  // NOLINT(performance-no-int-to-ptr)
}

uint32_t ToSound(void* handle) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

template <typename T>
std::unique_ptr<ResDesc> MakeDefault() {
    return std::make_unique<T>();
}

}  // namespace

void* ResDesc::Get(hgeResourceManager& rm) {
    if (handle == nullptr) {
        handle = Make(rm);
    }
    return handle;
}

void ResDesc::Free() {
    if (handle != nullptr) {
        Destroy();
        handle = nullptr;
    }
}

bool ResDesc::ReadParameter(RScriptParser& parser, const hgeResourceManager&) {
    if (parser.tokentype != kTokResGroup) {
        return false;
    }
    resgroup = parser.ReadInt();
    return true;
}

bool RFileResource::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    if (parser.tokentype != kTokFileName) {
        return ResDesc::ReadParameter(parser, rm);
    }
    filename = parser.ReadName();
    return true;
}

void* RResource::Make(hgeResourceManager&) {
    return hge_->Resource_Load(filename.c_str());
}

void RResource::Destroy() {
    hge_->Resource_Free(FromHandle<void>(handle));
}

bool RTexture::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    if (parser.tokentype != kTokMipmap) {
        return RFileResource::ReadParameter(parser, rm);
    }
    mipmap = parser.ReadBool();
    return true;
}

void* RTexture::Make(hgeResourceManager&) {
    return hge_->Texture_Load(filename.c_str(), 0, mipmap);
}

void RTexture::Destroy() {
    hge_->Texture_Free(FromHandle<IDirect3DTexture9>(handle), 0);
}

void* REffect::Make(hgeResourceManager&) {
    return FromSound(hge_->Effect_Load(filename.c_str(), 0));
}

void REffect::Destroy() {
    hge_->Effect_Free(ToSound(handle));
}

bool RMusic::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    if (parser.tokentype != kTokAmplify) {
        return RFileResource::ReadParameter(parser, rm);
    }
    amplify = parser.ReadInt();
    return true;
}

void* RMusic::Make(hgeResourceManager&) {
    const HMUSIC music = hge_->Music_Load(filename.c_str(), 0);
    if (music != 0) {
        hge_->Music_SetAmplification(music, amplify);
    }
    return FromSound(music);
}

void RMusic::Destroy() {
    hge_->Music_Free(ToSound(handle));
}

void* RStream::Make(hgeResourceManager&) {
    return FromSound(hge_->Stream_Load(filename.c_str(), 0));
}

void RStream::Destroy() {
    hge_->Stream_Free(ToSound(handle));
}

bool RTarget::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    switch (parser.tokentype) {
        case kTokSize:
            width = parser.ReadInt();
            height = parser.ReadInt();
            return true;
        case kTokZBuffer:
            zbuffer = parser.ReadBool();
            return true;
        default:
            return ResDesc::ReadParameter(parser, rm);
    }
}

void* RTarget::Make(hgeResourceManager&) {
    return hge_->Target_Create(width, height, zbuffer, 0);
}

void RTarget::Destroy() {
    hge_->Target_Free(FromHandle<hgeRenderTarget>(handle));
}

bool RSprite::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    switch (parser.tokentype) {
        case kTokTexture:
            texname = parser.ReadName();
            if (rm.HashesNames()) {
                texHash = hgeResourceManager::HashName(texname.c_str());
            }
            return true;
        case kTokRect:
            tx = parser.ReadFloat();
            ty = parser.ReadFloat();
            w = parser.ReadFloat();
            h = parser.ReadFloat();
            return true;
        case kTokHotSpot:
            hotX = parser.ReadFloat();
            hotY = parser.ReadFloat();
            return true;
        case kTokBlendMode:
            blend = ReadBlend(parser, blend);
            return true;
        case kTokColor:
            color = parser.ReadHex();
            return true;
        case kTokZOrder:
            z = parser.ReadFloat();
            return true;
        case kTokFlip:
            flipX = parser.ReadBool();
            flipY = parser.ReadBool();
            return true;
        default:
            return ResDesc::ReadParameter(parser, rm);
    }
}

void RSprite::ApplyLook(hgeSprite& sprite) const {
    sprite.SetColor(color);
    sprite.SetZ(z);
    sprite.SetBlendMode(blend);
    sprite.SetHotSpot(hotX, hotY);
    sprite.SetFlip(flipX, flipY, false);
}

void* RSprite::Make(hgeResourceManager& rm) {
    auto* sprite = new hgeSprite(rm.GetTexture(texname.c_str(), resgroup), tx, ty, w, h);
    ApplyLook(*sprite);
    return sprite;
}

void RSprite::Destroy() {
    delete FromHandle<hgeSprite>(handle);
}

bool RAnimation::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    switch (parser.tokentype) {
        case kTokFrames:
            frames = parser.ReadInt();
            return true;
        case kTokFps:
            fps = parser.ReadFloat();
            return true;
        case kTokMode:
            mode = parser.ReadModeBits(mode, kAnimationConstants, std::size(kAnimationConstants));
            return true;
        case kTokMinLimit:
            minLimit = parser.ReadFloat();
            return true;
        case kTokMaxLimit:
            maxLimit = parser.ReadFloat();
            return true;
        default:
            return RSprite::ReadParameter(parser, rm);
    }
}

void* RAnimation::Make(hgeResourceManager& rm) {
    auto* animation = new hgeAnimation(rm.GetTexture(texname.c_str(), resgroup), frames, fps, tx, ty, w, h);
    ApplyLook(*animation);
    animation->SetDelay(minLimit, maxLimit);
    animation->SetMode(mode, true);
    return animation;
}

void RAnimation::Destroy() {
    delete FromHandle<hgeAnimation>(handle);
}

bool RFont::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    switch (parser.tokentype) {
        case kTokMipmap:
            mipmap = parser.ReadBool();
            return true;
        case kTokBlendMode:
            blend = ReadBlend(parser, blend);
            return true;
        case kTokColor:
            color = parser.ReadHex();
            return true;
        case kTokZOrder:
            z = parser.ReadFloat();
            return true;
        case kTokScale:
            scale = parser.ReadFloat();
            return true;
        case kTokProportion:
            proportion = parser.ReadFloat();
            return true;
        case kTokRotation:
            rotation = parser.ReadFloat();
            return true;
        case kTokTracking:
            tracking = parser.ReadFloat();
            return true;
        case kTokSpacing:
            spacing = parser.ReadFloat();
            return true;
        default:
            return RFileResource::ReadParameter(parser, rm);
    }
}

void* RFont::Make(hgeResourceManager&) {
    auto* font = new hgeFont(filename.c_str(), mipmap);
    font->SetColor(color);
    font->SetZ(z);
    font->SetBlendMode(blend);
    font->SetScale(scale);
    font->SetProportion(proportion);
    font->SetTracking(tracking);
    font->SetSpacing(spacing);
    font->SetRotation(rotation);
    return font;
}

void RFont::Destroy() {
    delete FromHandle<hgeFont>(handle);
}

bool RParticle::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    if (parser.tokentype != kTokSprite) {
        return RFileResource::ReadParameter(parser, rm);
    }
    spritename = parser.ReadName();
    return true;
}

void* RParticle::Make(hgeResourceManager& rm) {
    return new hgeParticleSystem(filename.c_str(), rm.GetSprite(spritename.c_str()));
}

void RParticle::Destroy() {
    delete FromHandle<hgeParticleSystem>(handle);
}

bool RDistort::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    switch (parser.tokentype) {
        case kTokTexture:
            texname = parser.ReadName();
            return true;
        case kTokRect:
            tx = parser.ReadFloat();
            ty = parser.ReadFloat();
            w = parser.ReadFloat();
            h = parser.ReadFloat();
            return true;
        case kTokMesh:
            cols = parser.ReadInt();
            rows = parser.ReadInt();
            return true;
        case kTokBlendMode:
            blend = ReadBlend(parser, blend);
            return true;
        case kTokColor:
            color = parser.ReadHex();
            return true;
        case kTokZOrder:
            z = parser.ReadFloat();
            return true;
        default:
            return ResDesc::ReadParameter(parser, rm);
    }
}

void* RDistort::Make(hgeResourceManager& rm) {
    auto* mesh = new hgeDistortionMesh(cols, rows);
    mesh->SetTexture(rm.GetTexture(texname.c_str(), resgroup));
    mesh->SetTextureRect(tx, ty, w, h);
    mesh->SetBlendMode(blend);
    mesh->Clear(color, z);
    return mesh;
}

void RDistort::Destroy() {
    delete FromHandle<hgeDistortionMesh>(handle);
}

void* RStringTable::Make(hgeResourceManager&) {
    return new hgeStringTable(filename.c_str());
}

void RStringTable::Destroy() {
    delete FromHandle<hgeStringTable>(handle);
}

std::unique_ptr<ResDesc> MakeResourceRecord(int kind) {
    using Maker = std::unique_ptr<ResDesc> (*)();
    static constexpr Maker kMakers[kResKinds] = {
        nullptr,
        MakeDefault<RResource>,
        MakeDefault<RTexture>,
        MakeDefault<REffect>,
        MakeDefault<RMusic>,
        MakeDefault<RStream>,
        MakeDefault<RTarget>,
        MakeDefault<RSprite>,
        MakeDefault<RAnimation>,
        MakeDefault<RFont>,
        MakeDefault<RParticle>,
        MakeDefault<RDistort>,
        MakeDefault<RStringTable>,
    };
    if (kind <= kResScript || kind >= kResKinds) {
        return nullptr;
    }
    return kMakers[kind]();
}
