// A world object that plays one layered movie by name at its position.
#pragma once

#include <string>

#include "data/records/world_object_desc.h"
#include "game/world_object.h"

class CMovieWorldObject : public CWorldObject {
public:
    ~CMovieWorldObject() override;

    // False for no name or a movie the library does not declare.
    bool LoadByName(const char* name) override;
    bool SetDescriptor(THidingObjectDesc*) override { return false; }
    void ReleaseResources() override;
    void Render() override;
    void Update(float dt) override;
    [[nodiscard]] bool HitTest(float, float) override { return false; }
    // A blank description with no states, so that any object can be asked for one.
    [[nodiscard]] THidingObjectDesc* GetDescriptor() const override { return &blankDescription; }
    void GetMovieName(std::string* name) const override { *name = movieName; }

    CLayeredMovie* movie = nullptr;
    mutable THidingObjectDesc blankDescription;
    std::string movieName;
    int loopMovie = 0;
};
