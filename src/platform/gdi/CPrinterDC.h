#pragma once
// CPrinterDC: a device context on a printer or a PDF file through QPrinter. Device units are
// the printer's dots; the origin is the corner of the printable area, whose size is HORZRES
// x VERTRES, inside the sheet of PHYSICALWIDTH x PHYSICALHEIGHT at PHYSICALOFFSETX/Y.
// Pages are framed by StartDoc/StartPage/EndPage/EndDoc as the print loop does. A PDF file
// is written under a temporary name beside it and takes its name at a successful EndDoc;
// AbortDoc, a failed end or a context destroyed before EndDoc leave a file of that name as
// it was.
#include <memory>

#include "platform/gdi/CDC.h"

class QPrinter;
class QPainter;

class CPrinterDC : public CDC {
public:
    // A context on a printer that the caller keeps alive and has set up.
    explicit CPrinterDC(QPrinter* printer);
    // A context that writes a PDF file at high resolution, A4 portrait unless changed
    // through GetPrinter() before StartDoc.
    static std::unique_ptr<CPrinterDC> ForPdf(const char* path);
    ~CPrinterDC() override;

    // Each answers a positive value on success and <= 0 on failure.
    int StartDoc(const char* docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    QPrinter* GetPrinter() const { return m_printer; }
    // Reads the page geometry again after the printer's page setup changed (ResetDC).
    void ResetDC();

private:
    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter* m_printer = nullptr;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CDcDevice> m_device;
    // The PDF being written: its temporary file, and the name the printer is given back.
    struct PdfOutput;
    std::unique_ptr<PdfOutput> m_pdf;
    int m_pages = 0;
    bool m_inPage = false;
};
