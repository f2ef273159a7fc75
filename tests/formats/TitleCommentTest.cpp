// The title a user sets replaces the stored one for every reader of the record, until the
// record is loaded again.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/WaveFileWriter.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"

TEST(TitleComment, SetTextWinsUntilTheNextLoad) {
    const wavefix::Bytes b = wavefix::WriteCode1File({});
    auto rec = std::make_unique<CWaveHeadInfo>();
    ASSERT_TRUE(LoadWaveHeaderFromMemory(*rec, b.data(), b.size(), "t.MEM"));
    ASSERT_EQ(rec->GetTitleComment(), CString("Fixture title"));
    rec->SetTitleComment("Edited");
    EXPECT_EQ(rec->GetTitleComment(), CString("Edited"));
    EXPECT_EQ(rec->m_strTitleComment, CString("Edited"));  // what the rewriters store
    rec->SetTitleComment("");  // an emptied title stays empty, not the stored one
    EXPECT_EQ(rec->GetTitleComment(), CString());
    ASSERT_TRUE(LoadWaveHeaderFromMemory(*rec, b.data(), b.size(), "t.MEM"));
    EXPECT_EQ(rec->GetTitleComment(), CString("Fixture title"));
}
