// One engine reference held for an object's lifetime: taken when made or copied,
// dropped when destroyed. Every helper object keeps the engine alive this way.
#pragma once

#include "engine/hge.h"

class EngineRef {
public:
    EngineRef() : hge_(hgeCreate(HGE_VERSION)) {}
    EngineRef(const EngineRef&) : EngineRef() {}
    // The reference is this object's own; assignment keeps it.
    EngineRef& operator=(const EngineRef&) { return *this; }
    ~EngineRef() {
        if (hge_ != nullptr) {
            hge_->Release();
        }
    }

    HGE* operator->() const { return hge_; }

private:
    HGE* hge_;
};
