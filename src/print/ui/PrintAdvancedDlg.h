#pragma once
// CPrintAdvancedDlg (template 268): the modal "Advanced Settings" dialog of the detail print.
// Part by part it edits the pen width, line type, font and colour of every printed element of
// its own copy of PrintSettings, plus the colour mode and the custom header format. The caller
// takes the settings back on OK only; the last part and channel choices go to the profile
// whether the dialog ends with OK or Cancel. User-interface thread.
#include <memory>
#include <utility>
#include <vector>

#include "common/controls/CColorButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CDialog.h"
#include "print/engine/PrintSettings.h"

class CGaugePlotter;
class CWaveHeadInfo;
class CDC;

class CPrintAdvancedDlg : public CDialog {
public:
    enum : UINT { IDD = 268 };
    enum : int {
        IDC_PART = 1401, IDC_EACH_CH = 1402, IDC_EACH_GRAPH = 1403, IDC_FIT_GAUGE = 1404, IDC_CH_LABEL = 1405,
        IDC_ANALOG_CH = 1406, IDC_PULSE_CH = 1407, IDC_LOGIC_CH = 1408, IDC_GRAPH = 1409, IDC_WIDTH_LABEL = 1410,
        IDC_WIDTH = 1411, IDC_TYPE_LABEL = 1412, IDC_TYPE = 1413, IDC_XY_TYPE = 1414, IDC_FONT_LABEL = 1415,
        IDC_FONT = 1416, IDC_COLOR_LABEL = 1417, IDC_COLOR = 1418, IDC_HEADER_LABEL = 1419, IDC_HEADER = 1420,
        IDC_COLOR_MODE = 1421,  // 1421..1423: "Color", "Grayscale", "Black and White"
        IDC_PREVIEW = 1424,
    };
    // Part numbers (the item data of the part list).
    enum Part : int {
        PartAnalog = 0, PartLogic = 1, PartXy = 2, PartGridFrame = 3, PartVLine = 4, PartHLine = 5, PartGridDot = 6,
        PartGridBack = 7, PartGauge = 8, PartGaugeFont = 9, PartTimeFont = 10, PartChMarkerFont = 11,
        PartHeaderFont = 12, PartChInfoFont = 13, PartZeroPosFont = 14, PartMarkerFont = 15, PartPulse = 16,
    };

    explicit CPrintAdvancedDlg(CWnd* parent = nullptr);
    ~CPrintAdvancedDlg() override;  // writes the six selection keys

    void SetSettings(const PrintSettings& s) { m_settings = s; }
    void GetSettings(PrintSettings& out) const { out = m_settings; }
    void SetMode(int mode) { m_mode = mode; }
    // The analog channels of the active document (name, channel number); without a call the
    // list keeps "CH1" .. "CH32".
    void SetAnalogChannels(std::vector<std::pair<CString, int>> channels) { m_channels = std::move(channels); m_haveDoc = true; }
    // The same from the document's header: every channel it stores and uses, by its name.
    void SetAnalogChannels(const CWaveHeadInfo& head);
    // The application's custom colours for the colour chooser (may stay null).
    COLORREF* m_customColours = nullptr;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The part currently selected (-1 without one) and the swatch's shown colour.
    int SelectedPart() const;
    COLORREF SwatchColour() const { return m_swatch.m_crColor; }
    // Draws the miniature page of the current settings over rect (pixels of dc); the
    // preview window paints itself with it.
    void DrawPreview(CDC* dc, const RECT& rect);

private:
    // The window inside the preview frame; it paints through DrawPreview.
    class CPreviewWnd : public CWnd {
    public:
        CPrintAdvancedDlg* m_owner = nullptr;
        void OnPaint() override;
    };

    bool XyMode() const { return m_mode == 2; }
    void CreatePreview();
    void DrawTimePreview(CGaugePlotter& p);
    void DrawXyPreview(CGaugePlotter& p);
    void RedrawPreview();
    void FillLists();
    void SetupPart();
    void OnWidth();
    void OnType();
    void OnXyType();
    void OnFont();
    void OnColour();
    void Show(int id, bool on);
    void Enable(int id, bool on);

    PrintSettings m_settings;
    int m_mode = 0;
    std::vector<std::pair<CString, int>> m_channels;
    bool m_haveDoc = false;
    CColorButton m_swatch;
    CListBox m_parts;
    std::unique_ptr<CGaugePlotter> m_plotter;
    CPreviewWnd m_preview;
    CComboBox m_combos[8];  // analog, pulse, logic, graph, width, type, X-Y type (in id order)

    // The last choices, kept in the profile.
    int m_part = 0, m_analogCh = 0, m_pulseCh = 0, m_logicCh = 0, m_graph = 0;
    bool m_started = false;

    // What the controls edit now; null when the part has no such property.
    int* m_width = nullptr;
    int* m_type = nullptr;
    int m_typeSolid = 0, m_typeDot = 0;
    int* m_xyType = nullptr;
    LOGFONT* m_font = nullptr;
    int* m_fontSize = nullptr;
    COLORREF* m_colour = nullptr;
};
