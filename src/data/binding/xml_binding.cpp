/*
 * Keeps the per-thread notes that the binding templates leave while a read runs, and compares tag
 * names. ReadXml resets the notes at its start; after that the first failure or passed-over
 * element is kept until it is cleared.
 */
#include "data/binding/xml_binding.h"

namespace {

// The element pointers in these notes point into the document being read, so use them before it is
// destroyed.
thread_local XmlReadFailure t_readFailure;
thread_local XmlUnreadElement t_unread;
thread_local bool t_textUnconverted = false;

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

const XmlReadFailure& LastXmlReadFailure() {
    return t_readFailure;
}

void ClearXmlReadFailure() {
    t_readFailure = {};
}

// The innermost failure is the one worth reporting: enclosing members that fail because
// of it keep it.
void NoteXmlReadFailure(const char* member, const TiXmlElement& parent, const TiXmlElement* found) {
    if (t_readFailure.member == nullptr) {
        t_readFailure = {member, &parent, found};
    }
}

void NoteXmlUnreadElement(const TiXmlElement& parent, const TiXmlElement& element) {
    if (t_unread.element == nullptr) {
        t_unread.parent = &parent;
        t_unread.element = &element;
    }
}

void NoteXmlOptionalFailure(const TiXmlElement& element) {
    if (t_unread.failedOptional == nullptr && t_readFailure.member != nullptr) {
        t_unread.failedOptional = &element;
        // Copied, because ReadMember clears the read failure right after this call.
        t_unread.cause = t_readFailure;
    }
}

void ForgetXmlUnreadElement() {
    t_unread = {};
}

const XmlUnreadElement& LastXmlUnreadElement() {
    return t_unread;
}

bool XmlTextLeftUnconverted() {
    return t_textUnconverted;
}

void NoteXmlTextUnconverted() {
    t_textUnconverted = true;
}

void ForgetXmlTextUnconverted() {
    t_textUnconverted = false;
}

bool XmlTagEquals(const char* name, const char* tag) {
    for (; *name != '\0' && *tag != '\0'; ++name, ++tag) {
        if (LowerAscii(*name) != LowerAscii(*tag)) {
            return false;
        }
    }
    // At least one name has ended here, so they match only if both have: "size" against "sizes"
    // compares zero with 's'.
    return *name == *tag;
}

const char* XmlElementText(const TiXmlElement& element) {
    const char* text = element.GetText();
    return text != nullptr ? text : "";
}
