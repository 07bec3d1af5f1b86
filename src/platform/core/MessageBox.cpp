#include "MessageBox.h"

#include "ShiftJis.h"

#include <iostream>
#include <string>

int CConsoleMessageBox::MessageBox(std::string_view text, std::string_view caption, UINT type)
{
    std::string line = SjisToUtf8(caption) + ": " + SjisToUtf8(text);
    // A message's line breaks may be CR LF; the console wants LF alone.
    for (size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at))
        line.erase(at, 1);
    std::cerr << line << '\n' << std::flush;
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

void CConsoleMessageBox::MessageBeep(UINT)
{
    // A console has no sound to make.
}
