#pragma once
// Block kinds, revisions, channel counts and minimum sizes of the settings file (TPS)
// and the display-condition template (TPT). The tables here and the block builders and
// appliers in WaveSettingBlocks.cpp must stay in step.
namespace settingsfile {

enum BlockType : int {
    kBlockBase = 1,
    kBlockFoundation = 2,
    kBlockMachine = 4,
    kBlockWaveView = 5,
    kBlockSearch = 6,
    kBlockSkipped = 7,
    kBlockComment = 8,
    kBlockMeasure = 10,
    kBlockEnd = 255,
};

// Revisions written.
constexpr int kRevBase = 0, kRevFoundation = 1, kRevMachine = 5, kRevWaveView = 6, kRevSearch = 6,
              kRevMeasure = 6;
constexpr int kMaxRevision = 7;
constexpr int kHeadSize = 10;
constexpr int kImageSize = 1048576;  // the work buffer of one read or write

// Where the pulse and logic entries start in the record's search table.
constexpr int kSearchPulseBase = 288;
constexpr int kSearchLogicBase = 304;

inline int ClampRev(int rev) { return rev < 0 ? 0 : rev > kMaxRevision ? kMaxRevision : rev; }

inline int AnalogCount(int rev) {
    static const int t[8] = {32, 272, 272, 272, 272, 272, 288, 288};
    return t[ClampRev(rev)];
}
// The machine block holds all 288 analog channels one revision earlier than the others.
inline int MachineAnalogCount(int rev) { return rev >= 5 ? 288 : AnalogCount(rev); }
inline int PulseCount(int rev) { return rev >= 4 ? 16 : 0; }
inline int ViewLogicCount(int rev) {
    static const int t[8] = {8, 16, 16, 16, 32, 32, 32, 32};
    return t[ClampRev(rev)];
}
inline int SearchLogicCount(int rev) {
    static const int t[8] = {32, 64, 64, 64, 128, 128, 128, 128};
    return t[ClampRev(rev)];
}
// The builders of revisions 5 and later write all 128 logic channels.
inline int WrittenLogicCount(int rev) { return rev >= 5 ? 128 : ViewLogicCount(rev); }
inline int CursorCount(int rev) { return rev == 0 ? 24 : 48; }

// Minimum content length (head excluded) by block type and revision; -1 for a revision
// that the block type never had.
inline int MinContentSize(int type, int rev) {
    static const int base[8] = {302, -1, -1, -1, -1, -1, -1, -1};
    static const int foundation[8] = {62, 102, -1, -1, -1, -1, -1, -1};
    static const int machine[8] = {4483, 29555, 44899, 44899, 52439, 54775, 54775, 54775};
    static const int view[8] = {4037, 24349, 24813, 25085, 27233, 27233, 28561, 28561};
    static const int search[8] = {2688, 14112, 14112, 14112, 17472, 17472, 18144, 18144};
    static const int measure[8] = {1118, 7406, 7406, 7406, 8382, 8382, 8782, 8382};
    if (rev < 0 || rev > kMaxRevision) return -1;
    switch (type) {
    case kBlockBase: return base[rev];
    case kBlockFoundation: return foundation[rev];
    case kBlockMachine: return machine[rev];
    case kBlockWaveView: return view[rev];
    case kBlockSearch: return search[rev];
    case kBlockMeasure: return measure[rev];
    default: return 0;
    }
}

inline int WrittenMachineSize(int rev) {
    const int extraLogic = WrittenLogicCount(rev) - ViewLogicCount(rev);
    return MinContentSize(kBlockMachine, rev) + extraLogic * 4 * (rev >= 2 ? 81 : 41);
}
inline int WrittenWaveViewSize(int rev) {
    const int extraLogic = WrittenLogicCount(rev) - ViewLogicCount(rev);
    return MinContentSize(kBlockWaveView, rev) + extraLogic * 52;
}

} // namespace settingsfile
