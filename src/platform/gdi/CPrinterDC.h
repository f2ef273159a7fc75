#pragma once
// CPrinterDC: a device context on a printer or a PDF file, set up through a QPrinter. Device
// units are the printer's dots; the origin is the corner of the printable area, whose size is
// HORZRES x VERTRES, inside the sheet of PHYSICALWIDTH x PHYSICALHEIGHT at PHYSICALOFFSETX/Y.
// Pages are framed by StartDoc/StartPage/EndPage/EndDoc as the print loop does.
//
// A PDF job (the printer's output format PDF with a file name) is painted on a PDF writer of
// its own whose every byte goes through the write layer (CReplaceFile), with the printer's
// resolution, document name, creator and PDF version; each page takes the printer's page
// layout as it stands when the page begins, as the printer's own PDF output does. The file is
// written under a temporary name beside it and takes its name at a successful EndDoc, or is
// written in place where the layer writes in place. A write that fails (a full disk) fails
// EndDoc; that failure, AbortDoc and a context destroyed before EndDoc remove the temporary
// and leave a file of that name as it was (a file written in place stays as far as it was
// written). The printer's page ranges and copy count are the caller's business, as for the
// printer's own PDF output, which writes every page painted once.
#include <memory>
#include <optional>

#include "platform/base/FileException.h"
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

    // The file error that failed the last PDF job, at its StartDoc (the file refused) or its
    // EndDoc (a write or the rename failed); null when it did not fail so. Its temporary is
    // gone by then, so the caller can tell the user at once.
    const CFileException* GetLastFileError() const { return m_lastFileError ? &*m_lastFileError : nullptr; }
    // True when that error struck a file written in place, which is now cut short.
    bool IsLastFileCut() const { return m_lastFileCut; }

private:
    bool NewPage();

    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter* m_printer = nullptr;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CDcDevice> m_device;
    // The PDF being written: its writer and the layer's file under it.
    struct PdfOutput;
    std::unique_ptr<PdfOutput> m_pdf;
    std::optional<CFileException> m_lastFileError;
    bool m_lastFileCut = false;
    int m_pages = 0;
    bool m_inPage = false;
};
