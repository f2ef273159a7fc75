#include "platform/gdi/CPrinterDC.h"

#include <cstring>

#include <QFile>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/gdi/CDcDevice.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/ReplaceFileDevice.h"

CPrinterDC::CPrinterDC(QPrinter* printer) : m_printer(printer), m_painter(std::make_unique<QPainter>()) {
    m_device = CDcDevice::ForPainter(printer, m_painter.get());
    AttachDevice(m_device.get());
    ResetDC();
    m_bPrinting = TRUE;
}

std::unique_ptr<CPrinterDC> CPrinterDC::ForPdf(const char* path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(GdiText::ToQString(path, path ? static_cast<int>(std::strlen(path)) : 0));
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    auto dc = std::make_unique<CPrinterDC>(printer.get());
    dc->m_ownPrinter = std::move(printer);
    return dc;
}

CPrinterDC::~CPrinterDC() {
    if (m_painter && m_painter->isActive()) m_painter->end();
    // A job that did not reach EndDoc is not kept.
    m_pdf.reset();
}

void CPrinterDC::ResetDC() {
    if (!m_printer) return;
    const int res = m_printer->resolution();
    const QRect page = m_printer->pageLayout().paintRectPixels(res);
    const QRect paper = m_printer->pageLayout().fullRectPixels(res);
    m_device->dpiX = m_device->dpiY = res;
    m_device->sizePixels = CSize(page.width(), page.height());
    m_device->physicalSize = CSize(paper.width(), paper.height());
    m_device->physicalOffset = CPoint(page.left() - paper.left(), page.top() - paper.top());
    m_device->technology = DT_RASPRINTER;
    m_device->numColors = -1;
}

// The printer's own PDF output writes through a file of Qt's whose write errors nobody sees
// (its engine ends "successfully" whatever its writes did). The same engine on a writer of
// our own, over a device of the write layer, makes the same file and lets the errors be seen.
struct CPrinterDC::PdfOutput {
    CReplaceFileDevice file;
    // Declared after the file: the writer, which writes into it, goes first.
    std::unique_ptr<QPdfWriter> writer;
};

int CPrinterDC::StartDoc(const char* docName) {
    if (!m_printer || m_painter->isActive()) return -1;
    if (docName) m_printer->setDocName(GdiText::ToQString(docName, static_cast<int>(std::strlen(docName))));
    ResetDC();
    m_pdf.reset();
    m_lastFileError.reset();
    m_lastFileCut = false;
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
        auto pdf = std::make_unique<PdfOutput>();
        if (!pdf->file.Open(QFile::encodeName(m_printer->outputFileName()).constData())) {
            m_lastFileError = *pdf->file.GetError();
            return -1;
        }
        pdf->writer = std::make_unique<QPdfWriter>(&pdf->file);
        pdf->writer->setResolution(m_printer->resolution());
        pdf->writer->setPageLayout(m_printer->pageLayout());
        pdf->writer->setTitle(m_printer->docName());
        pdf->writer->setCreator(m_printer->creator());
        pdf->writer->setPdfVersion(m_printer->pdfVersion());
        m_pdf = std::move(pdf);
    }
    if (!m_painter->begin(m_pdf ? static_cast<QPaintDevice*>(m_pdf->writer.get()) : m_printer)) {
        m_pdf.reset();
        return -1;
    }
    m_pages = 0;
    return 1;
}

bool CPrinterDC::NewPage() {
    if (!m_pdf) return m_printer->newPage();
    // A page takes the layout the printer has when it begins (the detail print turns the
    // paper between pages), as on the printer's own PDF output.
    m_pdf->writer->setPageLayout(m_printer->pageLayout());
    return m_pdf->writer->newPage();
}

int CPrinterDC::StartPage() {
    if (!m_painter->isActive() || m_inPage) return -1;
    if (m_pages > 0 && !NewPage()) return -1;
    ++m_pages;
    m_inPage = true;
    // Every page starts from the default attributes, as a printer context does.
    AttachDevice(m_device.get());
    m_bPrinting = TRUE;
    return 1;
}

int CPrinterDC::EndPage() {
    if (!m_inPage) return -1;
    m_inPage = false;
    return 1;
}

int CPrinterDC::EndDoc() {
    if (!m_painter->isActive()) return -1;
    m_inPage = false;
    bool ok = m_painter->end();
    if (m_pdf) {
        // The file takes its name only when every byte of it was written; otherwise its
        // temporary is gone before the caller tells of the failure.
        if (ok && !m_pdf->file.Commit()) {
            ok = false;
            if (const CFileException* e = m_pdf->file.GetError()) {
                m_lastFileError = *e;
                m_lastFileCut = m_pdf->file.IsTargetCut();
            }
        }
        m_pdf.reset();
    }
    return ok ? 1 : -1;
}

int CPrinterDC::AbortDoc() {
    if (!m_painter->isActive()) return -1;
    if (!m_pdf) m_printer->abort();
    m_painter->end();
    m_inPage = false;
    m_pdf.reset();
    return 1;
}
