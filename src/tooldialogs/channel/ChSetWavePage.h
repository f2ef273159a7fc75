#pragma once
// CChSetWavePage: the scale page of the Waveform Control dialog (template 201), a child
// window over the dialog's static 1080. It edits one analog or pulse channel's vertical
// scale in magnification mode (factor and position) or variable mode (upper and lower, or
// range per division and zero position) and finally sets the display ratio and offset of
// the channel's display item; slider and spin changes redraw the view 800 ms after the last
// one (timer 100), Enter and list choices at once. UI thread only.
#include "common/controls/CValueSpin.h"
#include "platform/ui/CPropertyPage.h"
#include "tooldialogs/channel/ChSetScale.h"

class CChSetDlg;
class CWaveBaseView;

class CChSetWavePage : public CPropertyPage {
public:
    enum : UINT { IDD = 201 };
    enum : int {
        IDC_MODE_MAG = 1528, IDC_MODE_VAR = 1557, IDC_ZOOM_LABEL = 1122, IDC_ZOOM = 1092,
        IDC_POS_LABEL = 1558, IDC_POS = 1098, IDC_POS_SPIN = 1141, IDC_UPPER_LABEL = 1129,
        IDC_UPPER_TEXT = 1523, IDC_LOWER_LABEL = 1130, IDC_LOWER_TEXT = 1524, IDC_SLIDER = 1093,
        IDC_RANGE_LABEL = 1128, IDC_RANGE = 1103, IDC_RANGE_SPIN = 1146, IDC_ZERO_LABEL = 1127,
        IDC_ZERO = 1104, IDC_ZERO_SPIN = 1145, IDC_VUPPER_LABEL = 1125, IDC_VUPPER = 1101,
        IDC_VUPPER_SPIN = 1147, IDC_VLOWER_LABEL = 1126, IDC_VLOWER = 1102, IDC_VLOWER_SPIN = 1148,
        IDC_RESET = 1110, IDC_INVERT = 1088,
    };
    enum : UINT_PTR { kRedrawTimer = 100 };
    enum : UINT { kRedrawDelay = 800 };

    explicit CChSetWavePage(CChSetDlg* owner);

    // kind 0 analog, 2 pulse (unit 0).
    void LoadChannel(int channel, int kind);
    void ShowLogicRow();
    void Clear();
    void EnableControls(bool on);
    void Flush();
    void RememberFocus();
    int GetRememberedFocus() const { return m_nFocusId; }

    // The scale quantities of the shown channel in the linked view; false without one.
    bool GetQuantities(chset::ScaleQuantities& q) const;
    static bool Quantities(CWaveBaseView* view, int channel, int kind, chset::ScaleQuantities& q);
    // Zero at the bottom for Reset (file kind, pulse or the unit and mode table).
    bool IsListedUnitMode() const;

    void ApplyMagnification(bool immediate);
    void ApplyUpperLower(bool immediate);
    void ApplyRangePosition(bool immediate);
    void OnModeClicked(int id);
    void OnReset();
    void OnInvert();
    // A slider move to `pos` (thumb at 100 - position).
    void OnSliderMoved(int pos);
    void OnPositionSpin(int delta);

    int GetChannel() const { return m_nChannel; }
    int GetKind() const { return m_nKind; }
    bool IsRedrawPending() const { return m_bRedrawPending; }
    int GetSliderMin() const { return m_sliderMin; }
    int GetSliderMax() const { return m_sliderMax; }
    int GetSliderPos() const { return m_sliderPos; }
    int GetSelMin() const { return m_selMin; }
    int GetSelMax() const { return m_selMax; }
    CValueSpin& Spin(int id);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    CWaveBaseView* View() const;
    void ShowValues();
    void ShowModeControls(bool variable);
    void SetText(int id, const CString& text);
    void SetSlider(int lo, int hi, int pos);
    void SetDisplay(double ratio, double offset);
    void Redraw(bool immediate);
    void RedrawNow();
    void AfterApply();
    int ReadPosition() const;

    CChSetDlg* m_pOwner;
    int m_nChannel = 0;
    int m_nKind = 1;
    bool m_bReady = true;
    bool m_bRedrawPending = false;
    int m_nFocusId = 0;
    int m_sliderMin = 0, m_sliderMax = 100, m_sliderPos = 50, m_selMin = 0, m_selMax = 100;
    CValueSpin m_spins[4];
};
