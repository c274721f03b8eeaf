// Handing a text to TinyXML without letting it read past the text's end.
#pragma once

class TiXmlDocument;

// TinyXML steps over a whole UTF-8 sequence once it has seen the lead byte, even when the
// text ends inside it: a text ending in a three-byte lead would be read up to two bytes past
// its terminator. This parses a copy of the text followed by zeros that stop it there; a
// well-formed text reads as it always did.
void ParsePaddedXml(TiXmlDocument* document, const char* text);
