// The Overwrite path on a file whose length changed after it was opened: nothing is
// written and the user is told, with the path, that the file changed on disk; the unchanged
// file is written (and stays the document's own file afterwards).
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "document/ConvertDrivers.h"
#include "document/LmtrDoc.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"

TEST(OverwriteLength, AFileCutOrGrownAfterOpeningIsNotWrittenAndTheFailureIsShown) {
    doctest::TestHost host;
    host.autoLoad = false;
    wavefix::Code2Options o;
    o.channels = {{0, "Pressure", "kPa"}};
    const wavefix::Bytes bytes = wavefix::WriteCode2File(o);
    struct Case {
        const char* name;
        long delta;
    };
    for (const Case c : {Case{"unchanged", 0}, Case{"cut in the samples", -2}, Case{"grown", 512}}) {
        SCOPED_TRACE(c.name);
        const std::string path = doctest::WriteTemp("overwrite.bin", bytes);
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.GetHead(0).m_strTitleComment = "Edited";
        if (c.delta != 0)
            std::filesystem::resize_file(path, static_cast<std::uintmax_t>(static_cast<long>(bytes.size()) + c.delta));
        const wavefix::Bytes before = doctest::ReadAll(path);
        doctest::MessageRecorder messages;
        OverwriteWaveHeader(doc, 0, false);
        if (c.delta == 0) {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_NE(doctest::ReadAll(path), before);
            EXPECT_FALSE(doc.IsFileCutOnDisk()) << "its own rewrite is no change from outside";
        } else {
            // The file is no longer the one that was opened: the user is told so, with its path.
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0].rfind(path + "\nThis file was changed on disk", 0), 0u) << messages.texts[0];
            EXPECT_EQ(doctest::ReadAll(path), before);
        }
    }
}
