// The program-wide objects of the binding layer, each with who makes it and when.
#pragma once

#include <tinyxml.h>

// Built before start-up, lives for the whole run; only DocumentToString uses it.
extern TiXmlPrinter g_xmlPrinter;
