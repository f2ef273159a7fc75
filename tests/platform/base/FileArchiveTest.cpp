/*
 * Tests for the file, archive and run-time class layer: CFile opening, reading, writing, seeking,
 * sizing and sharing, with failures reported as CFileException causes; CArchive buffering typed
 * values, strings and lines through a CFile in store or load mode; and CObject serial classes
 * created by name and read back with class and schema checks. Most tests work in their own
 * TempDir. They write through one CFile and CArchive pair in a closed scope, then open the file
 * again to read it. A storing archive is closed or destroyed before the file is read, so its
 * buffered bytes have reached the file.
 */
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Object.h"

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the file is complete when WriteBytes returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(File, OpenErrorsCarryTheirCause) {
    TempDir dir;
    CFile f;
    CFileException e;
    // With an exception object passed in, a failed Open returns false and fills it instead of
    // throwing, and its message must name the path.
    EXPECT_FALSE(f.Open(dir.File("missing.MEM").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_NE(e.GetErrorMessage().Find("missing.MEM"), -1);
    // A missing parent folder is reported as fileNotFound even when modeCreate asks for the file
    // to be made.
    EXPECT_FALSE(f.Open(dir.File("no/such/dir/x").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    // Opening a folder for reading is reported as accessDenied.
    EXPECT_FALSE(f.Open(dir.path().c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    // The constructor form has no return value to report with, so it throws the CFileException
    // instead.
    EXPECT_THROW(CFile(dir.File("missing").c_str(), CFile::modeRead), CFileException);
}

TEST(File, ReadWriteSeekLengthAndStatus) {
    TempDir dir;
    const std::string path = dir.File("data.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
        f.Write("0123456789", 10);
        EXPECT_EQ(f.GetLength(), 10u);
        // Seek returns the new position: 10 bytes minus 4 from the end gives 6.
        EXPECT_EQ(f.Seek(-4, CFile::end), 6u);
        // Zero-filled, so the 4 bytes read stay a terminated string for EXPECT_STREQ.
        char buf[8] = {};
        EXPECT_EQ(f.Read(buf, 8), 4u); // short read at the end
        EXPECT_STREQ(buf, "6789");
        // A target before the start of the file throws and is not clamped to 0.
        EXPECT_THROW(f.Seek(-100, CFile::begin), CFileException);
        f.SetLength(3);
        EXPECT_EQ(f.GetLength(), 3u);
        f.SetLength(5ull << 30); // 64-bit sizes (a sparse file)
        EXPECT_EQ(f.GetLength(), 5ull << 30);
        // The file is cut back to 3 bytes so the status check and the later reopen see a small
        // file.
        f.SetLength(3);
        CFileStatus st;
        ASSERT_TRUE(f.GetStatus(st));
        EXPECT_EQ(st.m_size, 3u);
        EXPECT_EQ(st.m_mtime.GetStatus(), COleDateTime::valid);
        // The file was written moments ago, so its modification time must lie within a minute of
        // now.
        EXPECT_LT(std::abs(st.m_mtimeSeconds - static_cast<std::int64_t>(std::time(nullptr))), 60);
        EXPECT_EQ(f.GetFileName(), "data.bin");
        // The title is the file name without its extension.
        EXPECT_EQ(f.GetFileTitle(), "data");
        f.Close();
        // Once the file is closed, reading throws.
        EXPECT_THROW(f.Read(buf, 1), CFileException);
    }
    // modeNoTruncate keeps the content; plain modeCreate empties the file.
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
        // The 3 bytes left by SetLength(3) survive this open.
        EXPECT_EQ(f.GetLength(), 3u);
    }
    CFile::Rename(path.c_str(), dir.File("moved.bin").c_str());
    CFileStatus st;
    // After Rename the old path has no status.
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), st));
    ASSERT_TRUE(CFile::GetStatus(dir.File("moved.bin").c_str(), st));
    EXPECT_EQ(st.m_size, 3u);
    CFile::Remove(dir.File("moved.bin").c_str());
    try {
        // The second Remove finds nothing to delete and throws fileNotFound. FAIL is reached only
        // if it does not throw.
        CFile::Remove(dir.File("moved.bin").c_str());
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST(File, ShareModesRefuseConflictingOpens) {
    TempDir dir;
    const std::string path = dir.File("shared.bin");
    WriteBytes(path, "abc");
    CFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    // Two readers that both deny writing can hold the file together, since neither of them writes.
    CFile reader2(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CFile f;
    CFileException e;
    // An exclusive read-write open is refused while the readers hold the file.
    EXPECT_FALSE(f.Open(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    // A refused open with modeCreate must not have emptied the file.
    EXPECT_FALSE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &e));
    // The length is still 3 through a reader that was opened earlier.
    EXPECT_EQ(reader.GetLength(), 3u);
    // The header rewrite opens with shareDenyNone while the document holds its file.
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone));
}

TEST(File, DiskFullIsReported) {
    CFile f;
    // /dev/full refuses every write as out of space. Where it does not exist, the test is skipped.
    if (!f.Open("/dev/full", CFile::modeWrite))
        GTEST_SKIP() << "no /dev/full here";
    std::string block(1 << 16, 'x');
    try {
        f.Write(block.data(), static_cast<UINT>(block.size()));
        FAIL() << "writing to a full device succeeded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        // The text from what() must say why the write failed.
        EXPECT_NE(CString(e.what()).Find("disk is full"), -1);
    }
}

TEST(Archive, ValuesAndStringsRoundTrip) {
    TempDir dir;
    const std::string path = dir.File("values.bin");
    // Both strings are longer than the 128-byte archive buffer, so they cross its edge.
    const CString longText(std::string(300, 'L'));
    const CString hugeText(std::string(70000, 'H'));
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store, 128); // a small buffer: values cross its edge
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_EQ(ar.GetFile(), &f);
        // The archive is read back below by asking for the same types in the same order.
        ar << BYTE(0xAB) << std::int16_t(-2) << WORD(65535) << std::int32_t(-123456) << DWORD(0xDEADBEEF)
           << LONGLONG(-1234567890123456789) << ULONGLONG(0xFEDCBA9876543210ull) << 1.5f << -2.25
           << true << CString("") << CString("short") << longText << hugeText;
        // The text has no line end after "last", so the final ReadString must return the line that
        // the end of the data cuts.
        ar.WriteString("line one\r\nline two\nlast");
        // Close pushes the buffered bytes into the file before it is opened again for reading.
        ar.Close();
    }
    {
        CFile f(path.c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load, 128);
        EXPECT_TRUE(ar.IsLoading());
        BYTE b;
        std::int16_t s;
        WORD w;
        std::int32_t i;
        DWORD d;
        LONGLONG ll;
        ULONGLONG ull;
        float fl;
        double db;
        bool flag;
        CString empty, shortText, t300, t70000;
        ar >> b >> s >> w >> i >> d >> ll >> ull >> fl >> db >> flag >> empty >> shortText >> t300 >> t70000;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(w, 65535);
        EXPECT_EQ(i, -123456);
        EXPECT_EQ(d, 0xDEADBEEFu);
        EXPECT_EQ(ll, -1234567890123456789);
        EXPECT_EQ(ull, 0xFEDCBA9876543210ull);
        EXPECT_EQ(fl, 1.5f);
        EXPECT_EQ(db, -2.25);
        EXPECT_TRUE(flag);
        EXPECT_EQ(empty, "");
        EXPECT_EQ(shortText, "short");
        EXPECT_EQ(t300, longText);
        EXPECT_EQ(t70000, hugeText);
        CString line;
        // The "\r\n" line end is dropped whole, not just its "\n".
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, "line one");
        char buf[5];
        EXPECT_STREQ(ar.ReadString(buf, sizeof buf), "line"); // cut at max - 1
        // The cut line goes on from where the buffer stopped, so the rest of it comes back as "
        // two".
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, " two");
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, "last");
        // At the end of the data, the CString form returns false and the buffer form returns
        // nullptr.
        EXPECT_FALSE(ar.ReadString(line));
        EXPECT_EQ(ar.ReadString(buf, sizeof buf), nullptr);
        try {
            // There are no bytes left for a DWORD, so the read throws endOfFile and does not
            // return garbage.
            ar >> d;
            FAIL() << "read past the end";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

TEST(Archive, TruncatedInputThrowsEndOfFile) {
    TempDir dir;
    const std::string path = dir.File("cut.bin");
    WriteBytes(path, std::string("\xFF\xFF\xFF\x00\x00\x01\x00xyz", 10)); // claims 65536 bytes
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CString s;
    // The length claims far more than the 3 bytes that follow, so the string read throws.
    EXPECT_THROW(ar >> s, CArchiveException);
    // Storing into a loading archive is refused.
    EXPECT_THROW(ar.WriteString("x"), CArchiveException);
}

TEST(Archive, FlushInLoadModeGivesTheFileBackAtTheReadPosition) {
    TempDir dir;
    const std::string path = dir.File("blocks.bin");
    WriteBytes(path, "HEADERpayload");
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    char head[6];
    ASSERT_EQ(ar.Read(head, 6), 6u);
    // The archive may have read ahead into its buffer. Flush in load mode sets the file back to
    // the 6 bytes actually taken, so direct reads on the file go on with the payload.
    ar.Flush();
    EXPECT_EQ(f.GetPosition(), 6u);
    char rest[8] = {};
    EXPECT_EQ(f.Read(rest, 7), 7u);
    EXPECT_STREQ(rest, "payload");
}

TEST(Archive, DestructorFlushesAndAbortDiscards) {
    TempDir dir;
    const std::string kept = dir.File("kept.bin"), dropped = dir.File("dropped.bin");
    {
        CFile f(kept.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        // There is no Close here, so the archive's destructor must flush the 4 bytes.
        ar << DWORD(7);
    }
    {
        CFile f(dropped.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << DWORD(7);
        // Abort drops the buffered bytes, so the file keeps the 0 length that modeCreate gave it.
        ar.Abort();
    }
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(kept.c_str(), st));
    EXPECT_EQ(st.m_size, 4u);
    ASSERT_TRUE(CFile::GetStatus(dropped.c_str(), st));
    EXPECT_EQ(st.m_size, 0u);
}

// --- run-time classes ---

class CShape : public CObject {
    DECLARE_SERIAL(CShape)
public:
    // Both directions handle the same members in the same order, so a stored object loads back
    // field for field.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_size;
        else
            ar >> m_size;
    }
    std::int32_t m_size = 0;
};
// Schema 3 is the number that a stored object's schema must match when it is read.
IMPLEMENT_SERIAL(CShape, CObject, 3)

class CCircle : public CShape {
    DECLARE_SERIAL(CCircle)
};
// CCircle adds no data and serializes through the Serialize it inherits from CShape.
IMPLEMENT_SERIAL(CCircle, CShape, 3)

class CPlain : public CObject {
    DECLARE_DYNAMIC(CPlain)
};
// CPlain is dynamic only: it can answer IsKindOf but is neither serializable nor creatable by
// name.
IMPLEMENT_DYNAMIC(CPlain, CObject)

TEST(Object, KindsAndDynamicCreation) {
    CCircle c;
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(c.IsKindOf(RUNTIME_CLASS(CPlain)));
    EXPECT_TRUE(c.IsSerializable());
    CPlain p;
    EXPECT_FALSE(p.IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CPlain)->CreateObject(), nullptr);
    // FromName finds the class registered under that name, and CreateObject builds a new instance
    // that the caller must delete.
    CObject* made = CRuntimeClass::FromName("CCircle")->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    delete made;
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST(Object, SerialisedObjectsCheckClassAndSchema) {
    TempDir dir;
    const std::string path = dir.File("objects.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        CCircle c;
        c.m_size = 42;
        ar.WriteObject(&c);
        // The object is written a second time so that the ReadObject below has a CCircle to
        // reject.
        ar.WriteObject(&c);
        ar.Close();
    }
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    // Asking for CShape accepts the stored CCircle, because a CCircle is a kind of CShape.
    CObject* o = ar.ReadObject(RUNTIME_CLASS(CShape));
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(static_cast<CCircle*>(o)->m_size, 42);
    delete o;
    try {
        ar.ReadObject(RUNTIME_CLASS(CPlain));
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }

    // A stored schema other than the class's is refused.
    const std::string other = dir.File("schema.bin");
    {
        CFile g(other.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive out(&g, CArchive::store);
        // Written by hand as a class name, schema 9 and a size, so that the stored schema differs
        // from the 3 that CShape declares.
        out << CString("CShape") << DWORD(9) << std::int32_t(1);
    }
    CFile g(other.c_str(), CFile::modeRead);
    CArchive in(&g, CArchive::load);
    try {
        in.ReadObject(RUNTIME_CLASS(CShape));
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

} // namespace
