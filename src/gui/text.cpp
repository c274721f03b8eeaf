#include "gui/text.h"

void CText::SetText(const std::wstring& value) {
    SetText(value.c_str());
}

void CText::SetText(const wchar_t* value) {
    text = value != nullptr ? value : L"";
}
