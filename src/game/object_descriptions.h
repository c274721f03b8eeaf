// Reading one object description file.
#pragma once

struct THidingObjectDesc;

// The file read through the file system into desc (any root element); true when the
// description has a name and a sprite or an animation, its cache keys then computed.
bool LoadObjectDescriptor(const char* file, THidingObjectDesc* desc);
