/*
 * Checks that LoadXmlDocument reports whether the file could be read, not whether it parsed:
 * broken XML still returns true and leaves the error in the document.
 */
#include "core/engine/xml_file.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "core/memory_file_system.h"

namespace {

TEST(XmlFile, ReadsThroughTheModuleOnly) {
    // The loader is not handed this object, so it must stay alive during the calls.
    MemoryFileSystem files;
    files.files["good.xml"] = "<Root><Item/></Root>";
    files.files["broken.xml"] = "<Root><Item></Root";
    const struct {
        const char* name;
        bool loaded;
        bool hasRoot;
    } cases[] = {{"good.xml", true, true}, {"broken.xml", true, false}, {"missing.xml", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TiXmlDocument document;
        EXPECT_EQ(LoadXmlDocument(c.name, &document), c.loaded);
        EXPECT_EQ(document.RootElement() != nullptr && !document.Error(), c.hasRoot);
    }
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlDocument(nullptr, &document));
}

}  // namespace
