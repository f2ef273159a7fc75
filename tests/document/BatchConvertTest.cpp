// Batch conversion of one file on a fresh document: it reads the file's own header (a
// settings file beside it does not change the output) and says nothing unless asked.
#include <string>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "DocTestSupport.h"
#include "common/AppServices.h"
#include "document/ConvertDrivers.h"
#include "header/WaveHeadInfo.h"

using convtest::Services;

namespace {
bool Batch(const std::string& src, const std::string& out, bool showErrors) {
    CLmtrDoc doc;
    ConvertOptions o;
    o.sourcePath = src.c_str();
    o.outputPath = out.c_str();
    o.CheckAll(false);
    const bool ok = BatchConvertFile(doc, o, showErrors);
    EXPECT_FALSE(doc.IsMapped(0));
    return ok;
}
} // namespace

TEST(BatchConvert, SettingsFileBesideTheSourceIsNotApplied) {
    doctest::TestHost host;
    host.autoSave = false;
    Services services;
    const std::string src = doctest::WriteTemp("BATCH.MEM", wavefix::WriteCode1File({}));
    {
        // A settings file that scales channel 0: an ordinary open applies it.
        host.autoLoad = false;
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(src.c_str()));
        AnalogChannelRecord& r = doc.GetHead(0).m_AnalogCh[0];
        r.m_nScalingMode = 1;
        r.m_dScalingGain = 3.0;
        r.m_dScalingOffset = 7.0;
        ASSERT_TRUE(doc.SaveSettingFile(CLmtrDoc::MakeSettingFilePath(src.c_str())));
    }
    host.autoLoad = true;
    {
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(src.c_str()));
        ASSERT_TRUE(doc.IsSettingLoaded());
        ASSERT_EQ(doc.GetHead(0).GetScalingGain(0, 0), 3.0);
    }
    const std::string out = doctest::OutPath("batch.csv");
    host.autoLoad = false;
    ASSERT_TRUE(Batch(src, out, true));
    const wavefix::Bytes without = doctest::ReadAll(out);
    host.autoLoad = true;
    doctest::MessageRecorder messages;
    ASSERT_TRUE(Batch(src, out, true));
    EXPECT_EQ(doctest::ReadAll(out), without);
    EXPECT_TRUE(messages.texts.empty());
}

// A file whose header the file cannot hold: refused, and reported with its path only when
// the caller asks for messages.
TEST(BatchConvert, UnreadableSourceIsReportedOnlyWhenAsked) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    const wavefix::Bytes whole = wavefix::WriteCode1File({});
    int checked = 0;
    for (std::size_t cut : {std::size_t{700}, std::size_t{1500}, std::size_t{2600}}) {
        const wavefix::Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        const std::string src = doctest::WriteTemp("cut" + std::to_string(cut) + ".MEM", part);
        if (CLmtrDoc::CheckFile(src.c_str(), false, false) != kWaveFile)
            continue; // refused by the classification already
        ++checked;
        for (bool showErrors : {false, true}) {
            doctest::MessageRecorder messages;
            const std::string out = doctest::OutPath("cut.csv");
            EXPECT_FALSE(Batch(src, out, showErrors)) << cut;
            if (!showErrors) {
                EXPECT_TRUE(messages.texts.empty()) << cut << ": " << messages.texts[0];
            } else {
                ASSERT_EQ(messages.texts.size(), 1u) << cut;
                EXPECT_TRUE(messages.Saw("Failed to open the file.")) << messages.texts[0];
                EXPECT_TRUE(messages.Saw(src)) << messages.texts[0];
            }
        }
    }
    EXPECT_GT(checked, 0);
}
