// The video module's interface: the game program loads "theora.so", calls its exported
// GetModuleDescription and drives every clip through this object. Clip handles are opaque.
#pragma once

#include "d3d/d3d9.h"
#include "os/module.h"

class CVideoClip;

class IVideoTheoraManager {
public:
    virtual void Initialize() = 0;
    virtual CVideoClip* CreateClip() = 0;
    // A plain character pointer crosses the library boundary, not a library string object.
    virtual bool OpenClip(CVideoClip* clip, const char* path) = 0;
    virtual float GetScale(CVideoClip* clip) = 0;
    virtual void DestroyClip(CVideoClip*& clip) = 0;
    virtual void Advance(CVideoClip* clip, float dt) = 0;
    virtual bool IsFinished(CVideoClip* clip) = 0;
    virtual void Rewind(CVideoClip* clip) = 0;
    virtual void Play(CVideoClip* clip) = 0;
    virtual void StartDecoding(CVideoClip* clip) = 0;
    virtual void Stop(CVideoClip* clip) = 0;
    virtual int GetDecodedFrame(CVideoClip* clip) = 0;
    virtual int GetIntFrame(CVideoClip* clip) = 0;
    virtual int GetTopCrop(CVideoClip* clip) = 0;
    virtual int GetLeftCrop(CVideoClip* clip) = 0;
    virtual void SetKeepLastFrame(CVideoClip* clip, bool keep) = 0;
    virtual IDirect3DTexture9* CreateTextures(CVideoClip* clip) = 0;
    virtual IDirect3DTexture9* GetTexture(CVideoClip* clip) = 0;
    virtual float GetWidth(CVideoClip* clip) = 0;
    virtual float GetHeight(CVideoClip* clip) = 0;
    virtual void SetDevice(IDirect3DDevice9* device) = 0;
    virtual void SetLoop(CVideoClip* clip, bool loop) = 0;
    // Level 0 of an A8R8G8B8 or X8R8G8B8 texture; w or h 0 locks the whole level.
    virtual BYTE* LockTexture(IDirect3DTexture9* texture, bool readOnly, int x, int y, int w, int h) = 0;
    virtual void UnlockTexture(IDirect3DTexture9* texture) = 0;
    // The whole level of any format, discarding its content; the other arguments are ignored.
    virtual BYTE* LockTextureDiscard(IDirect3DTexture9* texture, bool readOnly, int x, int y, int w,
                                     int h) = 0;
    // Same as UnlockTexture; pairs with LockTextureDiscard.
    virtual void UnlockTextureDiscard(IDirect3DTexture9* texture) = 0;

protected:
    ~IVideoTheoraManager() = default;
};

// The module's exports: its manager, and the program's log function for the module's lines
// (os/module.h).
extern "C" IVideoTheoraManager* GetModuleDescription();
extern "C" void SetModuleLogFunc(os::LogFunc func);
using GetVideoDescriptionFunc = IVideoTheoraManager* (*)();
