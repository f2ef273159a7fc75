// Captures of CWaveBaseView: the view drawn afresh as an enhanced metafile (file) or as SVG
// with its PNG rendering (clipboard), and the client area's pixels as a 24-bit bitmap
// (file) or an image (clipboard). A file takes its name only when whole: a capture that fails
// or is cut short answers false and leaves a file of that name as it was.
#include <QImage>

#include "platform/base/ReplaceFile.h"
#include "platform/gdi/BmpWriter.h"
#include "platform/gdi/CSvgDC.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CWaitCursor.h"
#include "platform/ui/ClipboardImage.h"
#include "views/base/WaveBaseView.h"

CDC* CWaveBaseView::PrepareMetaFile(const CString& path) {
    if (!IsWindow()) return nullptr;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const double horzRes = dc.GetDeviceCaps(HORZRES), vertRes = dc.GetDeviceCaps(VERTRES);
    CRect frame(0, 0, 0, 0);
    if (horzRes > 0 && vertRes > 0) {
        frame.right = static_cast<int>(client.Width() * dc.GetDeviceCaps(HORZSIZE) / horzRes * 100);
        frame.bottom = static_cast<int>(client.Height() * dc.GetDeviceCaps(VERTSIZE) / vertRes * 100);
    }
    // The bytes are written by CopyAsMetafile, which checks every write.
    (void)path;
    if (!m_metaDC.CreateEnhanced(&dc, nullptr, &frame, "")) return nullptr;
    return &m_metaDC;
}

bool CWaveBaseView::CopyAsMetafile(const CString& path) {
    CWaitCursor wait;
    if (!path.IsEmpty()) {
        CDC* dc = PrepareMetaFile(path);
        if (!dc) return false;
        m_metafileCapture = true;
        DrawToDC(dc);
        m_metafileCapture = false;
        const std::vector<std::uint8_t> bytes = m_metaDC.CloseEnhanced();
        if (bytes.empty()) return false;
        return ReplaceFileContents(path, bytes.data(), bytes.size());
    }

    // The clipboard has no metafile format here: the same drawing as SVG and as PNG (a
    // metafile drawn for it would be thrown away: a large view costs each drawing again).
    if (!IsWindow()) return false;
    CRect client;
    GetClientRect(&client);
    const int w = std::max(1, client.Width()), h = std::max(1, client.Height());
    CSvgDC svg(nullptr, w, h);
    m_metafileCapture = true;
    DrawToDC(&svg);
    m_metafileCapture = false;
    if (!svg.Close()) return false;
    CClientDC ref(this);
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&ref) || !bitmap.CreateCompatibleBitmap(&ref, w, h)) return false;
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    DrawToDC(&mem);
    mem.SelectObject(old);
    return SetClipboardSvg(svg.Bytes(), *bitmap.GetImage());
}

bool CWaveBaseView::CaptureToBitmap(const CString& path) {
    CWaitCursor wait;
    if (!IsWindow()) return false;
    CClientDC dc(this);
    if (!dc.GetSafeHdc()) return false;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    if (w <= 0 || h <= 0) return false;
    // What the window shows at this moment: its client pixels, read a scanline at a time
    // straight from the window's image (no copy of the whole area on the way to the file).
    if (const QImage* shown = dc.GetRasterImage(); shown && shown->width() == w && shown->height() == h) {
        if (path.IsEmpty()) return SetClipboardImage(shown->copy());
        return BmpWriter::Write24(*shown, path);
    }
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, w, h)) return false;
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.BitBlt(0, 0, w, h, &dc, 0, 0, SRCCOPY);
    mem.SelectObject(old);
    const QImage& image = *bitmap.GetImage();
    if (path.IsEmpty()) return SetClipboardImage(image);
    return BmpWriter::Write24(image, path);
}
