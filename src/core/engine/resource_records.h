// The records of a resource script, one class per resource kind. Each record makes the
// object behind it on first request and owns it until freed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/engine/engine_ref.h"

class hgeResourceManager;
class RScriptParser;

// A kind is the index of the manager's record lists and follows the script keywords' order.
enum ResourceKind : int {
    kResScript = 0,
    kResResource,
    kResTexture,
    kResEffect,
    kResMusic,
    kResStream,
    kResTarget,
    kResSprite,
    kResAnimation,
    kResFont,
    kResParticle,
    kResDistortion,
    kResStringTable,
    kResKinds
};

class ResDesc {
public:
    virtual ~ResDesc() = default;

    // The object, made on the first call: a texture, a sound handle or an object pointer.
    void* Get(hgeResourceManager& rm);
    // Frees the object when there is one.
    void Free();
    // A copy of every field; a new record made from a base starts as one.
    [[nodiscard]] virtual std::unique_ptr<ResDesc> Clone() const = 0;
    // Reads the values of the parser's current parameter keyword; false when this kind
    // does not take that parameter.
    virtual bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm);

    std::string name;
    int resgroup = 0;
    // An object pointer, a texture, or an engine sound handle held as a pointer; null = not made.
    void* handle = nullptr;
    // Set only by a manager that indexes its records by name hash.
    uint32_t nameHash = 0;

protected:
    virtual void* Make(hgeResourceManager& rm) = 0;
    virtual void Destroy() = 0;

    EngineRef hge_;
};

// A resource read from one file.
class RFileResource : public ResDesc {
public:
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    std::string filename;
};

// A file's raw bytes.
class RResource : public RFileResource {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override {
        return std::make_unique<RResource>(*this);
    }

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class RTexture : public RFileResource {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override {
        return std::make_unique<RTexture>(*this);
    }
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    bool mipmap = false;

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class REffect : public RFileResource {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override { return std::make_unique<REffect>(*this); }

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class RMusic : public RFileResource {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override { return std::make_unique<RMusic>(*this); }
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    int amplify = 50;

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class RStream : public RFileResource {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override { return std::make_unique<RStream>(*this); }

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class RTarget : public ResDesc {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override { return std::make_unique<RTarget>(*this); }
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    int width = 256;
    int height = 256;
    bool zbuffer = false;

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class hgeSprite;

class RSprite : public ResDesc {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override { return std::make_unique<RSprite>(*this); }
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    std::string texname;
    float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
    float hotX = 0.0f, hotY = 0.0f;
    int blend = 2;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f;
    bool flipX = false, flipY = false;
    // The texture name's hash, set by a manager that indexes names by hash.
    uint32_t texHash = 0;

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
    // Colour, z, blend mode, hot spot and flips onto a new sprite.
    void ApplyLook(hgeSprite& sprite) const;
};

class RAnimation : public RSprite {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override {
        return std::make_unique<RAnimation>(*this);
    }
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    int frames = 1;
    float fps = 12.0f;
    int mode = 4;
    float minLimit = 0.0f, maxLimit = 0.0f;

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class RFont : public RFileResource {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override { return std::make_unique<RFont>(*this); }
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    bool mipmap = false;
    int blend = 2;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f;
    float scale = 1.0f;
    float proportion = 1.0f;
    float tracking = 0.0f;
    float spacing = 1.0f;
    float rotation = 0.0f;

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class RParticle : public RFileResource {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override {
        return std::make_unique<RParticle>(*this);
    }
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    std::string spritename;

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class RDistort : public ResDesc {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override {
        return std::make_unique<RDistort>(*this);
    }
    bool ReadParameter(RScriptParser& parser, const hgeResourceManager& rm) override;

    std::string texname;
    float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
    int cols = 2, rows = 2;
    int blend = 2;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f;

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

class RStringTable : public RFileResource {
public:
    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override {
        return std::make_unique<RStringTable>(*this);
    }

protected:
    void* Make(hgeResourceManager& rm) override;
    void Destroy() override;
};

// A record of kind 1 to 12 with its defaults; null for any other kind.
[[nodiscard]] std::unique_ptr<ResDesc> MakeResourceRecord(int kind);
