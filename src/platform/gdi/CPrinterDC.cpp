#include "platform/gdi/CPrinterDC.h"

#include <cstring>

#include <QFile>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>

#include "platform/base/ReplaceFile.h"
#include "platform/gdi/CDcDevice.h"
#include "platform/gdi/GdiText.h"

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

struct CPrinterDC::PdfOutput {
    ~PdfOutput() {
        if (printer) printer->setOutputFileName(target);
    }
    CReplaceFile file;
    QPrinter* printer = nullptr;
    QString target;
};

int CPrinterDC::StartDoc(const char* docName) {
    if (!m_printer || m_painter->isActive()) return -1;
    if (docName) m_printer->setDocName(GdiText::ToQString(docName, static_cast<int>(std::strlen(docName))));
    ResetDC();
    // A PDF file is written under a temporary name beside it and takes its name at EndDoc: a
    // job that is aborted, fails or never ends leaves a file of that name as it was.
    m_pdf.reset();
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
        auto pdf = std::make_unique<PdfOutput>();
        const QByteArray target = QFile::encodeName(m_printer->outputFileName());
        if (!pdf->file.Open(target.constData(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return -1;
        pdf->printer = m_printer;
        pdf->target = m_printer->outputFileName();
        m_printer->setOutputFileName(QFile::decodeName(pdf->file.GetWritePath().GetString()));
        m_pdf = std::move(pdf);
    }
    if (!m_painter->begin(m_printer)) {
        m_pdf.reset();
        return -1;
    }
    m_pages = 0;
    return 1;
}

int CPrinterDC::StartPage() {
    if (!m_painter->isActive() || m_inPage) return -1;
    if (m_pages > 0 && !m_printer->newPage()) return -1;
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
        try {
            if (ok) m_pdf->file.Close();
        } catch (const CFileException&) {
            ok = false;
        }
        m_pdf.reset();
    }
    return ok ? 1 : -1;
}

int CPrinterDC::AbortDoc() {
    if (!m_painter->isActive()) return -1;
    m_printer->abort();
    m_painter->end();
    m_inPage = false;
    m_pdf.reset();
    return 1;
}
