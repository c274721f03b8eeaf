// A control that shows one wide text.
#pragma once

#include <string>

#include "gui/base_gui.h"

class CText : public CBaseGui {
public:
    // Not built yet: the text is only stored; fonts and the typewriter effect are not there,
    // so only the control's picture is drawn.
    virtual void SetText(const std::wstring& value);
    // A null text is taken as empty.
    virtual void SetText(const wchar_t* value);

    std::wstring text;
};
