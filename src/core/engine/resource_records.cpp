/*
 * Turns the parameters of a resource script into record fields, and later turns those records into
 * engine objects. While a block is parsed, ReadParameter looks at the parser's current keyword and
 * fills the matching fields; a class that does not know the keyword passes it to its base class,
 * and false from the end of that chain leaves the values unread for the caller to skip. Objects
 * come later, when Get finds a null handle and calls Make, which may ask the manager for a texture
 * or sprite by name. Free calls Destroy, which has to match what the same class's Make stored in
 * the handle.
 */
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

// Each row ties a script word to a bit and says whether the word sets or clears it, so two words
// can be opposite ends of one bit: COLORADD sets BLEND_COLORADD and COLORMUL clears it.
// RScriptParser::ReadModeBits looks rows up by token code.
constexpr ModeConstant kBlendConstants[] = {
    {kTokColorMul, BLEND_COLORADD, false},    {kTokColorAdd, BLEND_COLORADD, true},
    {kTokAlphaBlend, BLEND_ALPHABLEND, true}, {kTokAlphaAdd, BLEND_ALPHABLEND, false},
    {kTokZWrite, BLEND_ZWRITE, true},         {kTokNoZWrite, BLEND_ZWRITE, false},
    {kTokVVLight, BLEND_VVLIGHT, true},
};

// Direction, ping-pong and looping are separate bits, so a script names just those it wants
// changed and the others keep their value in the record.
constexpr ModeConstant kAnimationConstants[] = {
    {kTokForward, HGEANIM_REV, false},      {kTokReverse, HGEANIM_REV, true},
    {kTokPingPong, HGEANIM_PINGPONG, true}, {kTokNoPingPong, HGEANIM_PINGPONG, false},
    {kTokLoop, HGEANIM_LOOP, true},         {kTokNoLoop, HGEANIM_LOOP, false},
};

// A parameter's values, read in order into the fields; each field's type says how its value is written.
void ReadValue(RScriptParser& parser, int& value) {
    value = parser.ReadInt();
}

void ReadValue(RScriptParser& parser, float& value) {
    value = parser.ReadFloat();
}

void ReadValue(RScriptParser& parser, bool& value) {
    value = parser.ReadBool();
}

void ReadValue(RScriptParser& parser, std::string& value) {
    value = parser.ReadName();
}

// The comma fold runs strictly left to right, so the argument order is the order of the values in
// the script. For "rect=1,2,3,4" each read takes one separator and one value: "=" and 1 into tx,
// "," and 2 into ty, and so on. The result is true whatever was read, so callers can return it
// directly as "parameter taken".
template <typename... Fields>
bool ReadFields(RScriptParser& parser, Fields&... fields) {
    (ReadValue(parser, fields), ...);
    return true;
}

// The look that sprites, animations, distortion meshes and fonts share; false for any other parameter.
bool ReadLook(RScriptParser& parser, int& blend, uint32_t& color, float& z) {
    switch (parser.tokentype) {
        case kTokBlendMode:
            // The present blend value goes in and comes back changed, so bits that the script does
            // not name survive, including those copied from a base record.
            blend = parser.ReadModeBits(blend, kBlendConstants, std::size(kBlendConstants));
            return true;
        case kTokColor:
            color = parser.ReadHex();
            return true;
        case kTokZOrder:
            return ReadFields(parser, z);
        default:
            // No token has been consumed at this point, so the caller can still offer the same
            // keyword to its base class.
            return false;
    }
}

// The cast is unchecked: T has to be the very type whose pointer Make stored, because the handle
// carries no type of its own.
template <typename T>
T* FromHandle(void* handle) {
    return static_cast<T*>(handle);
}

// Engine sound handles are numbers; the record keeps them in its pointer-sized handle.
void* FromSound(uint32_t sound) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(sound));  // NOLINT(performance-no-int-to-ptr)
}

// Narrowing loses nothing here, since FromSound widened the value from 32 bits in the first place.
uint32_t ToSound(void* handle) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

// Gives every record class a creator of the same signature, so that MakeResourceRecord can keep
// them in one table.
template <typename T>
std::unique_ptr<ResDesc> MakeDefault() {
    return std::make_unique<T>();
}

}  // namespace

void* ResDesc::Get(hgeResourceManager& rm) {
    if (handle == nullptr) {
        // A Make that returns null leaves the record as "not made", so the next Get tries again
        // instead of remembering the failure.
        handle = Make(rm);
    }
    return handle;
}

// Clearing the handle makes a second Free harmless and lets a later Get build the object anew from
// the same fields. The destructor does not call this, so Free has to come before the record is
// dropped.
void ResDesc::Free() {
    if (handle != nullptr) {
        Destroy();
        handle = nullptr;
    }
}

// The end of the chain for every kind: resgroup is accepted everywhere, and anything else is
// reported as not taken.
bool ResDesc::ReadParameter(RScriptParser& parser, const hgeResourceManager&) {
    return parser.tokentype == kTokResGroup && ReadFields(parser, resgroup);
}

bool RFileResource::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    return parser.tokentype == kTokFileName ? ReadFields(parser, filename)
                                            : ResDesc::ReadParameter(parser, rm);
}

void* RResource::Make(hgeResourceManager&) {
    return hge_->Resource_Load(filename.c_str());
}

void RResource::Destroy() {
    hge_->Resource_Free(FromHandle<void>(handle));
}

bool RTexture::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    return parser.tokentype == kTokMipmap ? ReadFields(parser, mipmap)
                                          : RFileResource::ReadParameter(parser, rm);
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
    return parser.tokentype == kTokAmplify ? ReadFields(parser, amplify)
                                           : RFileResource::ReadParameter(parser, rm);
}

void* RMusic::Make(hgeResourceManager&) {
    const HMUSIC music = hge_->Music_Load(filename.c_str(), 0);
    // Amplification needs a loaded module. A zero handle skips it and becomes a null pointer,
    // which Get treats as not made.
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
            return ReadFields(parser, width, height);
        case kTokZBuffer:
            return ReadFields(parser, zbuffer);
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
            // Only the name is kept. The texture is looked up in Make, so a script may define the
            // texture after the sprite that uses it.
            if (rm.HashesNames()) {
                texHash = hgeResourceManager::HashName(texname.c_str());
            }
            return true;
        case kTokRect:
            return ReadFields(parser, tx, ty, w, h);
        case kTokHotSpot:
            return ReadFields(parser, hotX, hotY);
        case kTokFlip:
            return ReadFields(parser, flipX, flipY);
        default:
            // ReadLook goes first and, when it returns false, has left the keyword in place for
            // the base class to try.
            return ReadLook(parser, blend, color, z) || ResDesc::ReadParameter(parser, rm);
    }
}

// Shared with RAnimation::Make, which passes its hgeAnimation as a sprite; a new look field added
// here therefore reaches both kinds.
void RSprite::ApplyLook(hgeSprite& sprite) const {
    sprite.SetColor(color);
    sprite.SetZ(z);
    sprite.SetBlendMode(blend);
    sprite.SetHotSpot(hotX, hotY);
    sprite.SetFlip(flipX, flipY, false);
}

void* RSprite::Make(hgeResourceManager& rm) {
    // The sprite's own resource group is handed over with the texture name.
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
            return ReadFields(parser, frames);
        case kTokFps:
            return ReadFields(parser, fps);
        case kTokMode:
            mode = parser.ReadModeBits(mode, kAnimationConstants, std::size(kAnimationConstants));
            return true;
        case kTokMinLimit:
            return ReadFields(parser, minLimit);
        case kTokMaxLimit:
            return ReadFields(parser, maxLimit);
        default:
            // Texture, rectangle, hot spot, flips and look are read by the sprite's code, so only
            // the playback parameters are handled above.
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

// Overridden although the sprite version looks the same: the handle was stored from an
// hgeAnimation pointer and must be cast back to exactly that type before the delete.
void RAnimation::Destroy() {
    delete FromHandle<hgeAnimation>(handle);
}

bool RFont::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    switch (parser.tokentype) {
        case kTokMipmap:
            return ReadFields(parser, mipmap);
        case kTokScale:
            return ReadFields(parser, scale);
        case kTokProportion:
            return ReadFields(parser, proportion);
        case kTokRotation:
            return ReadFields(parser, rotation);
        case kTokTracking:
            return ReadFields(parser, tracking);
        case kTokSpacing:
            return ReadFields(parser, spacing);
        default:
            // A font takes both the shared look and a file name, so the chain runs from ReadLook
            // to RFileResource and ends at resgroup in ResDesc.
            return ReadLook(parser, blend, color, z) || RFileResource::ReadParameter(parser, rm);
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
    return parser.tokentype == kTokSprite ? ReadFields(parser, spritename)
                                          : RFileResource::ReadParameter(parser, rm);
}

void* RParticle::Make(hgeResourceManager& rm) {
    // The sprite is asked for by name at this moment, without the record's resource group, unlike
    // the texture lookups of sprites and meshes.
    return new hgeParticleSystem(filename.c_str(), rm.GetSprite(spritename.c_str()));
}

void RParticle::Destroy() {
    delete FromHandle<hgeParticleSystem>(handle);
}

bool RDistort::ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) {
    switch (parser.tokentype) {
        case kTokTexture:
            return ReadFields(parser, texname);
        case kTokRect:
            return ReadFields(parser, tx, ty, w, h);
        case kTokMesh:
            // Columns come before rows, both in the script and in the mesh constructor: "mesh=8,4"
            // is 8 columns and 4 rows.
            return ReadFields(parser, cols, rows);
        default:
            return ReadLook(parser, blend, color, z) || ResDesc::ReadParameter(parser, rm);
    }
}

void* RDistort::Make(hgeResourceManager& rm) {
    auto* mesh = new hgeDistortionMesh(cols, rows);
    mesh->SetTexture(rm.GetTexture(texname.c_str(), resgroup));
    mesh->SetTextureRect(tx, ty, w, h);
    mesh->SetBlendMode(blend);
    // Colour and depth have no setters in this sequence; they reach the mesh through Clear.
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
    // Indexed by ResourceKind, so the order must follow that enum: kind 7, kResSprite, picks
    // MakeDefault<RSprite>. Slot 0 is null because script records are created in
    // RScript::ParseText instead. A new kind needs its entry at the matching position.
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
    // Keeps the null slot 0 and indexes outside the table from being called: 0 and 13 both give
    // null, while 1 and 12 are the first and last that work.
    if (kind <= kResScript || kind >= kResKinds) {
        return nullptr;
    }
    return kMakers[kind]();
}
