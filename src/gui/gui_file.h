// GUI files: XML documents that declare a layer's controls and their keys. One reader fills
// a top layer, the other builds the child layer of a control that names a file in
// "ext_path". A file that cannot be read, lacks a part, or includes itself is logged once and
// skipped; the rest of the layer loads.
#pragma once

class CBaseGui;
class CGuiLayer;
class TiXmlElement;
class hgeResourceManager;

bool LoadGuiFile(int layer, const char* path);
bool LoadSubGui(CBaseGui* owner, const char* path);
// Makes each "ctrl" by its "class_name", else its "type", and applies its keys in order.
bool LoadCtrls(const TiXmlElement* ctrls, CGuiLayer& layer, hgeResourceManager* resources);
// False when the element is no common key; the caller then keeps it as a property.
bool ParseCommonKey(const TiXmlElement& key, CBaseGui* control);
