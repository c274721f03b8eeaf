// The outline strips of a body's shapes: a dark band inside the outline, a white fill and a
// white rim, in the body's frame around its centre of mass.
#pragma once

struct b2Body;
struct StripMesh;

// Replaces the mesh's lists with the strips of every shape of the body, in shape-list order:
// circles and polygons add strips, other shapes nothing.
void BuildBodyStrips(StripMesh& mesh, const b2Body& body);
