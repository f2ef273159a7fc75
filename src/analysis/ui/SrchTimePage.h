#pragma once
// CSrchTimePage: the DATE/TIME page of the search dialog (template 408). It holds one time
// position (seconds from the trigger) entered as a date and time, as a time from the
// trigger or, for files counted in points, as a point number, or taken from an event mark;
// the dialog turns it into the sample that becomes the search mark (or the X-Y trace
// cursor). Profile keys "TimePos", "EventTrace" and "EventTime" of "SrchDlg".
#include <cstdint>

#include "platform/ui/CComboBox.h"
#include "platform/ui/CPropertyPage.h"

class CLmtrDoc;

class CSrchTimePage : public CPropertyPage {
public:
    enum : UINT { IDD = 408 };
    enum : int {
        IDC_YEAR = 1081, IDC_MONTH = 1082, IDC_DAY = 1084, IDC_HOUR = 1086, IDC_MINUTE = 1087, IDC_SECOND = 1070,
        IDC_SIGN = 1072, IDC_TRIG_HOURS = 1053, IDC_TRIG_MINUTES = 1054, IDC_TRIG_SECONDS = 1055,
        IDC_POINT_LABEL = 1575, IDC_POINT = 1090, IDC_POINT_SPIN = 1140, IDC_DATE_RANGE = 1060,
        IDC_TIME_RANGE = 1061, IDC_EVENT = 1088, IDC_EVENT_NUMBER = 1089, IDC_EVENT_SPIN = 1125,
        IDC_EVENT_RANGE = 1169, IDC_EVENT_TEXT = 1170, IDC_EVENT_SCROLL = 1178, IDC_EVENT_DATE = 1179,
        IDC_RESET = 1085,
    };

    CSrchTimePage();

    double m_dTimePos = 0.0;  // seconds from the trigger

    // The sample of the time position for the active time-axis / X-Y view; -1 without one.
    std::int64_t GetWaveSample() const;
    std::int64_t GetXySample() const;
    void RefreshAll();
    void UpdateRangeTexts();
    void UpdateControls();
    void SaveFocus();
    void RestoreFocus();
    // False (and the first bad field restored, focused and selected) when a field is invalid.
    bool ValidateFields();
    // The edits' commits: a date field, a trigger field, the event number (focus left or Enter).
    void CommitDateFields();
    void CommitTriggerFields();
    void SelectEventMark(int n);
    // Enter in one of the page's edits.
    void OnEnter(int id);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CLmtrDoc* Doc() const;
    std::int64_t TimeToSample(CLmtrDoc* doc) const;
    void ShowDateFields();
    void ShowTriggerFields();
    void UpdateEventControls();
    void UpdateEventSelection();
    bool PointAxis() const;

    CComboBox m_sign;
    // The last accepted value of each checked field.
    std::int64_t m_year = 2000, m_month = 1, m_day = 1, m_hour = 0, m_minute = 0;
    double m_second = 0.0;
    std::int64_t m_trigHours = 0, m_trigMinutes = 0;
    double m_trigSeconds = 0.0;
    int m_nEventNumber = 1;
    int m_nFocusId = 0;
};
