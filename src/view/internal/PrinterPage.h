// The check every page printed by the view's windows makes: a printer that
// takes no page (no paper device, an output file that cannot be made) is a
// file error naming the printer or the file, as the message box shows it.
#pragma once

class CDC;
class QPrinter;

// Throws CFileException when dc, opened on printer, is not painting.
void RequirePrinterPage(const CDC& dc, const QPrinter& printer);
