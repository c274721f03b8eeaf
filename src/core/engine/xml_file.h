// XML documents read whole through the file-system module.
#pragma once

class TiXmlDocument;

// False for a null name or document and for a file the module does not have. The text is
// parsed into the document; whether it parsed does not change the result, so callers
// check the document's root.
bool LoadXmlDocument(const char* fileName, TiXmlDocument* document);
