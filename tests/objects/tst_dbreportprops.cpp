/*
 * Tests the stored blocks of data set, connection, report and chart objects. typeCases lists one
 * TypeCase per type, built by makeCase from the type's save, load and describe functions, a fill
 * that sets sample values, and the place codes a failed read may report. The table-driven tests
 * check that each block, empty and filled, reads back to identical bytes and description, that
 * every truncated prefix fails with one message carrying one of those codes, and that out-of-range
 * versions are refused. Further tests write older table and query layouts by hand and check event
 * merging, sub-block and series checks, new series, ten-byte measures, password masking and a
 * project file round trip.
 */
#include "model/appstate.h"
#include "objects/props/chartprops.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/reportitemprops.h"
#include "platform/messagebox.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include "support/messagecapture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>

using namespace pw;
using pw::testing::MessageCapture;

namespace {

// The place code at the end of an error box: "... (Error Code: n/place).".
int placeCodeOf(const QString &line)
{
    // Takes the digits between the last slash and the closing ")." at the very end, so "(Error
    // Code: 7/5210)." yields 5210. A line without that ending yields -1, which no case's code set
    // holds.
    static const QRegularExpression re(QStringLiteral("/(\\d+)\\)\\.$"));
    const QRegularExpressionMatch m = re.match(line);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString json(const QJsonObject &o)
{
    // Compact text lets two descriptions be compared with EXPECT_EQ and printed readably when they
    // differ.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

TPicture picture()
{
    return TPicture{QStringLiteral("TPngImage"), QByteArray("\x89PNG made up", 12)};
}

TFont font(int seed)
{
    // Name, color and size depend on the seed, so fonts made with different seeds write different
    // bytes.
    TFont f;
    f.Name = QStringLiteral("Face%1").arg(seed);
    f.Color = 0x102030 + seed;
    f.Size = 9 + seed;
    f.Style = TFont::fsBold | TFont::fsUnderline;
    return f;
}

// Indexes 0 and 4 exist only because a new data set already holds its five event lists, as
// NewObjectsHaveTheirCreationValues checks. A font object and a local variable thereby become part
// of the saved events.
void fillEvents(TAuActionsGroup &group)
{
    TAuAction &a = group.ActionsGroup[0].Actions.append();
    a.Command = ctDataSetNext;
    a.Param1 = QStringLiteral("Orders");
    a.Font = std::make_unique<TFont>(font(3));
    TVariable &local = group.ActionsGroup[4].Variables.ArrayValue.append();
    local.VarName = QStringLiteral("total");
    local.VarType = vtFloat;
}

// Shared by the table and query cases. The data set part of both blocks gets one field, one
// calculated field with a plus and a minus entry, one field format and filled events.
void fillDataSet(TAuDataSetProps &d)
{
    d.DatabaseName = QStringLiteral("Shop");
    d.Active = true;
    d.LockType = ltBatchOptimistic;
    d.Fields.append({QStringLiteral("CustomerName"), ftString, 40, QStringLiteral("CustId"),
                     QStringLiteral("Customers"), QStringLiteral("Id"), QStringLiteral("Name")});
    TTableCalField cal;
    cal.FieldName = QStringLiteral("Net");
    cal.PlusFields.append({QStringLiteral("2"), QStringLiteral("Amount"), QStringLiteral("1")});
    cal.MinusFields.append({QStringLiteral("1"), QStringLiteral("Tax"), QStringLiteral("100")});
    d.CalFields.append(cal);
    d.FieldFormats.append({QStringLiteral("Net"), QStringLiteral("#,##0.00")});
    fillEvents(d.CustomEvents);
}

// A failed write is flagged through EXPECT_TRUE, but the bytes written so far are still returned,
// so the calling test goes on and can show further differences.
QByteArray bytesOf(const std::function<bool(OutStream &)> &write)
{
    QByteArray bytes;
    OutStream out(&bytes);
    EXPECT_TRUE(write(out));
    return bytes;
}

// One stored type: how to make it, change it, write, read and describe it.
struct TypeCase
{
    const char *name;
    qint32 version; // written today
    // Returns a fresh object at its creation values; the other members are only handed objects
    // made by it.
    std::function<std::unique_ptr<TObjectProps>()> create;
    std::function<void(TObjectProps &)> fill;
    std::function<bool(OutStream &, const TObjectProps &)> save;
    std::function<bool(InStream &, TObjectProps &)> load;
    std::function<QJsonObject(const TObjectProps &)> describe;
    std::set<int> loadCodes; // codes a failed read of this block may report
};

// Erases the type P: each lambda casts the TObjectProps back to P. This holds because every object
// passed to a case's functions comes from that case's create.
template <class P>
TypeCase makeCase(const char *name, qint32 version, bool (*save)(OutStream &, const P &),
                  bool (*load)(InStream &, P &), QJsonObject (*describe)(const P &),
                  std::function<void(P &)> fill, std::set<int> codes)
{
    codes.insert({5210, 5208, 5206}); // strings, fonts and pictures report their own
    return {
        name,
        version,
        [] { return std::make_unique<P>(); },
        [fill](TObjectProps &p) { fill(static_cast<P &>(p)); },
        [save](OutStream &s, const TObjectProps &p) { return save(s, static_cast<const P &>(p)); },
        [load](InStream &s, TObjectProps &p) { return load(s, static_cast<P &>(p)); },
        [describe](const TObjectProps &p) { return describe(static_cast<const P &>(p)); },
        codes};
}

// Built once on first use; the vector's order is the order in which the table-driven tests visit
// the types. DBTable and DBQuery are written at versions 4 and 5, every other block at version 0.
const std::vector<TypeCase> &typeCases()
{
    static const std::vector<TypeCase> cases = {
        makeCase<TAuDBTableProps>("DBTable", 4, SaveDBTable, LoadDBTable, DescribeDBTable,
                                  [](TAuDBTableProps &t) {
                                      fillDataSet(t);
                                      t.Filter = QStringLiteral("Amount > 10");
                                      t.Filtered = true;
                                      t.IndexFieldNames = QStringLiteral("Date");
                                      t.IndexName = QStringLiteral("ByDate");
                                      t.MasterFields = QStringLiteral("CustId");
                                      t.TableName = QStringLiteral("Orders");
                                      t.MasterSource = QStringLiteral("Customers");
                                  },
                                  {4062, 4114, 4132, 5512, 5510, 0}),
        makeCase<TAuDBQueryProps>(
            "DBQuery", 5, SaveDBQuery, LoadDBQuery, DescribeDBQuery,
            [](TAuDBQueryProps &q) {
                fillDataSet(q);
                q.SQL = QStringLiteral("SELECT * FROM Orders WHERE Id = :id");
                q.Params.append({QStringLiteral(":id"), QStringLiteral("Edit1"), QString()});
            },
            {4064, 4114, 4132, 5512, 5510, 0}),
        makeCase<TAuDBConnectionProps>("DBConnection", 0, SaveDBConnection, LoadDBConnection,
                                       DescribeDBConnection,
                                       [](TAuDBConnectionProps &c) {
                                           c.DBConnectionName = QStringLiteral("Shop");
                                           c.DBConnectionString = QStringLiteral("\\shop.mdb");
                                           c.DBConnectionType = dctFile;
                                           c.ConnectionTimeout = 30;
                                           c.LoginPrompt = true;
                                           c.DBConnected = true;
                                       },
                                       {4016}),
        makeCase<TAuReportProps>("Report", 0, SaveReport, LoadReport, DescribeReport,
                                 [](TAuReportProps &r) {
                                     r.DataSetName = QStringLiteral("Orders");
                                     r.Font = font(1);
                                     r.Frame = {clRed, true, false, true, false, 2, 3};
                                     r.Options = qroCompression;
                                     r.LeftMargin = TExtended::fromDouble(12.5);
                                     // More precision than a double: kept as stored.
                                     r.TopMargin.Bytes = {1, 0, 0, 0, 0, 0, 0, 0xA0, 3, 0x40};
                                     r.Columns = 2;
                                     r.Orientation = 1;
                                     r.PaperSize = qrpLetter;
                                     r.ReportTitle = QStringLiteral("Orders by month");
                                     r.Units = quInches;
                                     r.Zoom = 80;
                                 },
                                 {4030}),
        makeCase<TAuRepBandProps>("RepBand", 0, SaveRepBand, LoadRepBand, DescribeRepBand,
                                  [](TAuRepBandProps &b) {
                                      b.BandType = rbDetail;
                                      b.Color = clSilver;
                                      b.Frame.DrawTop = true;
                                      b.HasChild = true;
                                      b.LinkBandName = QStringLiteral("Band2");
                                  },
                                  {4028}),
        makeCase<TAuRepSubDetailBandProps>("RepSubDetailBand", 0, SaveRepSubDetailBand,
                                           LoadRepSubDetailBand, DescribeRepSubDetailBand,
                                           [](TAuRepSubDetailBandProps &b) {
                                               b.HasFooter = true;
                                               b.DataSetName = QStringLiteral("Lines");
                                               b.MasterBandName = QStringLiteral("Sub1");
                                               b.PrintBefore = true;
                                           },
                                           {4026}),
        makeCase<TAuRepLabelProps>("RepLabel", 0, SaveRepLabel, LoadRepLabel, DescribeRepLabel,
                                   [](TAuRepLabelProps &l) {
                                       l.Alignment = kRepAlignCenter;
                                       l.Caption = QStringLiteral("Total");
                                       l.Font = font(2);
                                       l.Transparent = true;
                                   },
                                   {4024}),
        makeCase<TAuRepDBTextProps>("RepDBText", 0, SaveRepDBText, LoadRepDBText, DescribeRepDBText,
                                    [](TAuRepDBTextProps &t) {
                                        t.DataField = QStringLiteral("Amount");
                                        t.DataSetName = QStringLiteral("Orders");
                                        t.Mask = QStringLiteral("#,##0.00");
                                        t.AutoStretch = true;
                                    },
                                    {4022}),
        makeCase<TAuRepSysDataProps>("RepSysData", 0, SaveRepSysData, LoadRepSysData,
                                     DescribeRepSysData,
                                     [](TAuRepSysDataProps &d) {
                                         d.Data = qrsPageNumber;
                                         d.Text = QStringLiteral("Page ");
                                     },
                                     {4020}),
        makeCase<TAuRepShapeProps>("RepShape", 0, SaveRepShape, LoadRepShape, DescribeRepShape,
                                   [](TAuRepShapeProps &s) {
                                       s.Shape = qrsRoundRect;
                                       s.PenWidth = 3;
                                       s.BrushColor = clBlue;
                                   },
                                   {4018}),
        makeCase<TAuRepExprProps>("RepExpr", 0, SaveRepExpr, LoadRepExpr, DescribeRepExpr,
                                  [](TAuRepExprProps &e) {
                                      e.DataSetName = QStringLiteral("Orders");
                                      e.DataFieldName = QStringLiteral("Amount");
                                      e.Mask = QStringLiteral("0.00");
                                  },
                                  {4014}),
        makeCase<TAuRepMemoProps>("RepMemo", 0, SaveRepMemo, LoadRepMemo, DescribeRepMemo,
                                  [](TAuRepMemoProps &m) {
                                      m.Lines = QStringLiteral("one\r\ntwo");
                                      m.WordWrap = false;
                                  },
                                  {4012}),
        makeCase<TAuRepDBRichTextProps>("RepDBRichText", 0, SaveRepDBRichText, LoadRepDBRichText,
                                        DescribeRepDBRichText,
                                        [](TAuRepDBRichTextProps &t) {
                                            t.DataSetName = QStringLiteral("Notes");
                                            t.DataField = QStringLiteral("Body");
                                        },
                                        {4010}),
        makeCase<TAuRepRichTextProps>("RepRichText", 0, SaveRepRichText, LoadRepRichText,
                                      DescribeRepRichText,
                                      [](TAuRepRichTextProps &t) {
                                          t.Rtf = QByteArray("{\\rtf1\\ansi Hello\\par}");
                                          t.AutoStretch = true;
                                      },
                                      {4008}),
        makeCase<TAuRepDBImageProps>("RepDBImage", 0, SaveRepDBImage, LoadRepDBImage,
                                     DescribeRepDBImage,
                                     [](TAuRepDBImageProps &i) {
                                         i.DataSetName = QStringLiteral("Items");
                                         i.DataField = QStringLiteral("Photo");
                                         i.Stretch = true;
                                     },
                                     {4006}),
        makeCase<TAuRepImageProps>("RepImage", 0, SaveRepImage, LoadRepImage, DescribeRepImage,
                                   [](TAuRepImageProps &i) {
                                       i.Picture = picture();
                                       i.Center = true;
                                   },
                                   {4004}),
        makeCase<TAuRepContainerProps>("RepContainer", 0, SaveRepContainer, LoadRepContainer,
                                       DescribeRepContainer,
                                       [](TAuRepContainerProps &c) {
                                           c.ContainedObject = QStringLiteral("DBChart1");
                                           c.Stretch = true;
                                       },
                                       {4004}),
        makeCase<TAuDBChartProps>(
            "DBChart", 0, SaveDBChart, LoadDBChart, DescribeDBChart,
            [](TAuDBChartProps &c) {
                c.View3D = false;
                c.Title.Text = QStringLiteral("Sales\r\n2024");
                c.Legend.Font = font(4);
                c.BackWall.Size = 5;
                c.LeftAxis.Maximum = 1234.5;
                c.BottomAxis.TitleCaption = QStringLiteral("Month");
                // Appends one series per type from stLine to stPie in that order. The two lines
                // after the loop reach two of them by indexing Series with their type values, and
                // std::get names the settings alternative each must hold.
                for (int type = stLine; type <= stPie; ++type) {
                    TAuChartSeriesProps *s = AddChartSeries(c, type);
                    s->DataSourceType = dstCalculated;
                    s->DataSetName = QStringLiteral("Orders");
                    s->common().YValueSource = QStringLiteral("#SUM#Amount");
                }
                std::get<TPieSeriesProps>(c.Series[stPie].Settings).OtherSliceValue = 0.1;
                std::get<TBarSeriesProps>(c.Series[stBar].Settings).CustomBarWidth = 12;
            },
            {4032, 4092, 4094, 4096, 4098, 4100, 4102, 4104, 4106, 4108, 4110, 4112}),
    };
    return cases;
}

// Used both to get a block's bytes and to compare a reloaded or fresh object with them by writing
// it again.
QByteArray saved(const TypeCase &c, const TObjectProps &p)
{
    return bytesOf([&](OutStream &o) { return c.save(o, p); });
}

} // namespace

TEST(DBReportProps, NewObjectsHaveTheirCreationValues)
{
    // These creation values matter beyond new objects: an older block without lock type or event
    // lists keeps them, as expectNewerFields checks.
    const TAuDBTableProps table;
    QStringList events;
    for (const TAuActions &list : table.CustomEvents.ActionsGroup)
        events << list.StringParam;
    EXPECT_EQ(events, QStringList({"AfterScroll", "AfterInsert", "AfterPost", "AfterDelete",
                                   "OnCalcFields"}));
    EXPECT_EQ(TAuDBQueryProps().CustomEvents.ActionsGroup.count(), 5);
    EXPECT_EQ(table.LockType, ltOptimistic);
    EXPECT_EQ(TCalFieldParam().Divide, "1");

    EXPECT_EQ(TAuRepExprProps().Expression, "SUM()");
    EXPECT_FALSE(TAuRepLabelProps().AutoSize);
    EXPECT_FALSE(TAuRepContainerProps().AutoSize);
    EXPECT_EQ(TAuReportProps().PageWidth.toDouble(), 210.0);

    const TAuDBChartProps chart;
    EXPECT_TRUE(chart.GradientVisible);
    EXPECT_EQ(chart.GradientStartColor, clYellow);
    EXPECT_EQ(chart.GradientEndColor, clWhite);
    EXPECT_EQ(chart.BorderStyle, 1);
    EXPECT_TRUE(chart.Series.isEmpty());

    const TAuDBConnectionProps connection;
    EXPECT_EQ(connection.DBConnectionType, dctAccess);
    EXPECT_FALSE(connection.LoginPrompt);
    EXPECT_FALSE(connection.DBConnected);
}

TEST(DBReportProps, BlocksRoundTripByteForByte)
{
    // Collects every message the readers raise during the loop; valid blocks must raise none.
    MessageCapture messages;
    for (const TypeCase &c : typeCases()) {
        // Each type is run at its creation values and filled, so both default and sample values
        // pass through save and load.
        for (bool filled : {false, true}) {
            auto original = c.create();
            if (filled)
                c.fill(*original);
            const QByteArray bytes = saved(c, *original);
            ASSERT_GE(bytes.size(), 4) << c.name;
            // The block starts with its version as a little-endian int32.
            EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), c.version) << c.name;
            if (filled) {
                EXPECT_NE(bytes, saved(c, *c.create())) << c.name << ": the sample changes nothing";
            }

            auto copy = c.create();
            InStream in(bytes);
            ASSERT_TRUE(c.load(in, *copy)) << c.name << messages.all();
            // Nothing left over means the reader consumed exactly what the writer produced.
            EXPECT_EQ(in.remaining(), 0) << c.name;
            // Writing the copy again must give the same bytes, so a field the reader drops or
            // alters shows up here even if describe leaves it out.
            EXPECT_EQ(saved(c, *copy), bytes) << c.name;
            EXPECT_EQ(json(c.describe(*copy)), json(c.describe(*original))) << c.name;
        }
    }
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.all();
}

TEST(DBReportProps, EveryTruncationFailsWithOnePlaceCode)
{
    MessageCapture messages;
    for (const TypeCase &c : typeCases()) {
        auto original = c.create();
        c.fill(*original);
        const QByteArray bytes = saved(c, *original);
        // Every proper prefix is tried, from empty input at cut 0 to all but the last byte; a
        // 20-byte block gives 20 failed reads.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            messages.lines.clear();
            const QByteArray part = bytes.left(cut);
            InStream in(part);
            auto target = c.create();
            ASSERT_FALSE(c.load(in, *target)) << c.name << " cut " << cut;
            // A failure inside a nested read must surface as one message, not one per enclosing
            // reader. std::set::count below is 1 only when the place code belongs to the case.
            ASSERT_EQ(messages.lines.size(), 1) << c.name << " cut " << cut << messages.all();
            EXPECT_TRUE(c.loadCodes.count(placeCodeOf(messages.lines[0])))
                << c.name << " cut " << cut << ": " << messages.all();
        }
    }
}

TEST(DBReportProps, VersionsOutOfRangeAreRefused)
{
    MessageCapture messages;
    for (const TypeCase &c : typeCases()) {
        auto original = c.create();
        c.fill(*original);
        QByteArray bytes = saved(c, *original);
        // The values are -1, the first unknown version and the largest int32; for DBTable they are
        // -1, 5 and 2147483647.
        for (qint32 version : {-1, c.version + 1, 0x7FFFFFFF}) {
            messages.lines.clear();
            // Rewrites only the four version bytes in place, so the version alone causes the
            // refusal, and the same buffer serves all three values.
            qToLittleEndian(version, bytes.data());
            InStream in(bytes);
            auto target = c.create();
            EXPECT_FALSE(c.load(in, *target)) << c.name << " " << version;
            EXPECT_EQ(messages.lines,
                      QStringList("Data Error: Invalid data, maybe software version problem."))
                << c.name << " " << version;
        }
    }
}

namespace {

// The blocks of older versions, written out field by field.
void writeOldField(OutStream &o)
{
    // A field sub-block at version 0 holds the version word, name, type byte, size and four more
    // strings. expectNewerFields checks only its count and its last string.
    o.writeInt32(0);
    o.writeString("Customer");
    o.writeUInt8(ftWideString);
    o.writeInt32(30);
    for (const char *text : {"CustId", "Customers", "Id", "Name"})
        o.writeString(text);
}

void writeCalFields(OutStream &o)
{
    // Holds one calculated field named Net. expectNewerFields expects its first plus entry to read
    // FieldName "2" and an empty Divide, replacing the creation Divide of "1".
    o.writeInt32(1);
    o.writeInt32(0);
    o.writeString("Net");
    o.writeUInt8(ftFloat);
    o.writeInt32(12);
    o.writeInt32(1);
    for (const char *text : {"3", "2", ""})
        o.writeString(text);
    o.writeInt32(0);
}

// Written with the current group writer but only two named lists; expectNewerFields shows the
// reader keeps them first and adds AfterPost and AfterDelete.
void writeTwoEvents(OutStream &o)
{
    TAuActionsGroup group;
    group.ActionsGroup.append().StringParam = "AfterScroll";
    group.ActionsGroup.append().StringParam = "AfterInsert";
    WriteActionsGroup(o, group);
}

// Holds one format entry: a count, then the field name and the format text.
void writeFormats(OutStream &o)
{
    o.writeInt32(1);
    o.writeString("Net");
    o.writeString("0.00");
}

// Lists the names of the event lists in stored order, the form the event tests compare.
QStringList eventNames(const TAuDataSetProps &d)
{
    QStringList names;
    for (const TAuActions &list : d.CustomEvents.ActionsGroup)
        names << list.StringParam;
    return names;
}

void expectNewerFields(const TAuDataSetProps &d, qint32 version, qint32 calFrom)
{
    // calFrom: the version that added calculated fields; the rest follow it.
    EXPECT_EQ(d.CalFields.count(), version >= calFrom ? 1 : 0);
    if (version >= calFrom) {
        EXPECT_EQ(d.CalFields[0].PlusFields[0].FieldName, "2");
        EXPECT_EQ(d.CalFields[0].PlusFields[0].Divide, "");
    }
    // With calFrom 1, as for tables, the lock type appears at version 2, event lists at 3 and
    // field formats at 4; queries shift each by one.
    EXPECT_EQ(d.LockType, version >= calFrom + 1 ? ltReadOnly : ltOptimistic);
    if (version >= calFrom + 2)
        EXPECT_EQ(eventNames(d),
                  QStringList({"AfterScroll", "AfterInsert", "AfterPost", "AfterDelete"}));
    else
        EXPECT_EQ(eventNames(d), DataSetEventNames());
    EXPECT_EQ(d.FieldFormats.count(), version >= calFrom + 3 ? 1 : 0);
    // These come from the part every version writes, so they hold for all versions.
    ASSERT_EQ(d.Fields.count(), 1);
    EXPECT_EQ(d.Fields[0].LookupResultField, "Name");
    EXPECT_EQ(d.DatabaseName, "Shop");
    EXPECT_TRUE(d.Active);
}

} // namespace

TEST(DBReportProps, OlderTableAndQueryBlocksKeepTheNewerFieldsAtCreation)
{
    MessageCapture messages;
    // Each version is written by hand. The newer a field, the nearer it sits to the version word,
    // so an older block is a newer one with its leading fields removed.
    for (qint32 version = 0; version <= 4; ++version) {
        QByteArray bytes;
        OutStream o(&bytes);
        o.writeInt32(version);
        if (version >= 4)
            writeFormats(o);
        if (version >= 3)
            writeTwoEvents(o);
        if (version >= 2)
            o.writeUInt8(ltReadOnly);
        if (version >= 1)
            writeCalFields(o);
        o.writeString("Shop");
        o.writeUInt8(1);
        for (const char *text : {"Amount > 1"})
            o.writeString(text);
        o.writeUInt8(1);
        for (const char *text : {"Date", "ByDate", "CustId", "Orders", "Customers"})
            o.writeString(text);
        o.writeInt32(1);
        writeOldField(o);

        TAuDBTableProps table;
        InStream in(bytes);
        ASSERT_TRUE(LoadDBTable(in, table)) << version << messages.all();
        // The reader must stop exactly at the end, whichever fields the version holds.
        EXPECT_EQ(in.remaining(), 0);
        expectNewerFields(table, version, 1);
        EXPECT_EQ(table.TableName, "Orders");
        EXPECT_EQ(table.MasterSource, "Customers");
    }
    for (qint32 version = 0; version <= 5; ++version) {
        QByteArray bytes;
        OutStream o(&bytes);
        o.writeInt32(version);
        if (version >= 5)
            writeFormats(o);
        if (version >= 4)
            writeTwoEvents(o);
        if (version >= 3)
            o.writeUInt8(ltReadOnly);
        if (version >= 2)
            writeCalFields(o);
        // Query parameters arrived at version 1, one before calculated fields, hence calFrom 2 for
        // queries.
        if (version >= 1) {
            o.writeInt32(1);
            for (const char *text : {":id", "Edit1", ""})
                o.writeString(text);
        }
        o.writeString("Shop");
        o.writeUInt8(1);
        o.writeString("SELECT * FROM Orders WHERE Id = :id");
        o.writeInt32(1);
        writeOldField(o);

        TAuDBQueryProps query;
        InStream in(bytes);
        ASSERT_TRUE(LoadDBQuery(in, query)) << version << messages.all();
        EXPECT_EQ(in.remaining(), 0);
        expectNewerFields(query, version, 2);
        EXPECT_EQ(query.Params.count(), version >= 1 ? 1 : 0);
        EXPECT_EQ(query.SQL, "SELECT * FROM Orders WHERE Id = :id");
    }
    // Reading any of these older versions must raise no message.
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.all();
}

TEST(DBReportProps, EventListsAreNeverAddedTwice)
{
    TAuDBQueryProps stored;
    // clear() empties the creation event lists, so the stored group holds just the three names
    // below.
    stored.CustomEvents.clear();
    for (const char *name : {"AfterScroll", "AfterPost", "OnCalcFields"})
        stored.CustomEvents.ActionsGroup.append().StringParam = name;
    const QByteArray bytes = bytesOf([&](OutStream &o) { return SaveDBQuery(o, stored); });
    TAuDBQueryProps query;
    InStream in(bytes);
    ASSERT_TRUE(LoadDBQuery(in, query));
    // The fresh query starts with five lists, yet the result is the stored three plus AfterDelete.
    // Stored lists replace the creation ones, keep their order and appear once each.
    EXPECT_EQ(eventNames(query),
              QStringList({"AfterScroll", "AfterPost", "OnCalcFields", "AfterDelete"}));
}

TEST(DBReportProps, SubBlocksAndSeriesKindsAreChecked)
{
    MessageCapture messages;
    TAuDBTableProps table;
    // A single default field makes the field sub-block the last bytes of the block, with empty
    // strings.
    table.Fields.append(TTableField{});
    QByteArray bytes = bytesOf([&](OutStream &o) { return SaveDBTable(o, table); });
    // The field sub-block is last: its version word follows the count.
    const qsizetype fieldVersion = bytes.size() - (4 + 4 + 1 + 4 + 4 * 4);
    ASSERT_EQ(qFromLittleEndian<qint32>(bytes.constData() + fieldVersion - 4), 1);
    // Setting the field version to 1 makes the whole table read fail with the general version
    // message.
    qToLittleEndian<qint32>(1, bytes.data() + fieldVersion);
    InStream in(bytes);
    TAuDBTableProps read;
    EXPECT_FALSE(LoadDBTable(in, read));
    EXPECT_EQ(messages.lines,
              QStringList("Data Error: Invalid data, maybe software version problem."));

    messages.lines.clear();
    TAuDBChartProps chart;
    AddChartSeries(chart, stPie);
    // 6 is refused when adding, and the reader below must refuse it too.
    EXPECT_EQ(AddChartSeries(chart, 6), nullptr);
    QByteArray chartBytes = bytesOf([&](OutStream &o) { return SaveDBChart(o, chart); });
    // The series entry starts right after the count 1 that follows the four axes.
    TAuDBChartProps empty;
    // Both charts write the same bytes up to the series count, so the empty chart's length is
    // where the first series entry starts; that entry begins with its type byte.
    const qsizetype entry = bytesOf([&](OutStream &o) { return SaveDBChart(o, empty); }).size();
    ASSERT_EQ(chartBytes[entry], char(stPie));
    chartBytes[entry] = 6;
    InStream chartIn(chartBytes);
    TAuDBChartProps loaded;
    EXPECT_FALSE(LoadDBChart(chartIn, loaded));
    // An unknown series kind has its own message, distinct from the version one.
    EXPECT_EQ(messages.lines, QStringList("Error: Unknown chart series type!"));
}

TEST(DBReportProps, NewSeriesGetFreeTitlesAndRandomPoints)
{
    TAuDBChartProps chart;
    // The line series takes Series 2, so the bar series gets the lowest free number, Series 1, and
    // the area series gets Series 3.
    AddChartSeries(chart, stLine)->common().Title = "Series 2";
    TAuChartSeriesProps *series = AddChartSeries(chart, stBar);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->seriesType(), stBar);
    EXPECT_EQ(series->common().Title, "Series 1");
    // A new series defaults to data given as text, filled with seven random sample points.
    EXPECT_EQ(series->DataSourceType, dstDataString);
    EXPECT_EQ(AddChartSeries(chart, stArea)->common().Title, "Series 3");
    // Seven rows of index, a one- to three-digit value and LabelN, each ended by CR LF. Series[2]
    // is the area series, the third added.
    static const QRegularExpression lines(
        "^0,\\d{1,3},Label0\\r\\n1,\\d{1,3},Label1\\r\\n2,\\d{1,3},Label2\\r\\n3,\\d{1,3},"
        "Label3\\r\\n4,\\d{1,3},Label4\\r\\n5,\\d{1,3},Label5\\r\\n6,\\d{1,3},Label6\\r\\n$");
    EXPECT_TRUE(lines.match(chart.Series[2].DataString).hasMatch())
        << chart.Series[2].DataString.toStdString();
}

TEST(DBReportProps, PageMeasuresKeepTheirTenBytes)
{
    const TExtended twenty = TExtended::fromDouble(20.0);
    const std::array<quint8, 10> expected = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x03, 0x40};
    EXPECT_EQ(twenty.Bytes, expected);
    // Zero of both signs, a subnormal, the largest finite double and infinity must all survive the
    // ten-byte form. signbit catches -0.0 coming back as +0.0, which == alone cannot.
    for (double value : {0.0, -0.0, 20.0, 0.1, -297.25, 1e-310, 1.7976931348623157e308,
                         std::numeric_limits<double>::infinity()}) {
        const double back = TExtended::fromDouble(value).toDouble();
        EXPECT_EQ(back, value);
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    // NaN never compares equal, so only its kind is checked.
    EXPECT_TRUE(std::isnan(TExtended::fromDouble(std::nan("")).toDouble()));
    // Exponents beyond a double's range saturate instead of misbehaving.
    TExtended huge;
    huge.Bytes = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};
    EXPECT_TRUE(std::isinf(huge.toDouble()));
    TExtended tiny;
    tiny.Bytes = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(tiny.toDouble(), 0.0);
}

TEST(DBReportProps, ConnectionPasswordsNeverShow)
{
    const struct
    {
        const char *stored;
        const char *shown;
    } cases[] = {
        {"Provider=SQLOLEDB;User ID=sa;Password=secret;Data Source=db",
         "Provider=SQLOLEDB;User ID=sa;Password=****;Data Source=db"},
        {"Driver={PostgreSQL};PWD={se;cret};UID=u", "Driver={PostgreSQL};PWD=****;UID=u"},
        {"Jet OLEDB:Database Password='a;''b';Mode=1", "Jet OLEDB:Database Password=****;Mode=1"},
        {"pwd=\"x\"", "pwd=****"},
        {"\\data\\shop.mdb", "\\data\\shop.mdb"},
    };
    for (const auto &c : cases) {
        TAuDBConnectionProps connection;
        connection.DBConnectionType = dctString;
        connection.DBConnectionString = c.stored;
        const QJsonObject o = ConnectionCodec().describe(connection);
        EXPECT_EQ(o["DBConnectionString"].toString(), c.shown);
        const QString text = json(o);
        // Searching the whole JSON text catches the password turning up under any other key.
        EXPECT_FALSE(text.contains("secret") || text.contains("se;cret")) << c.stored;
        // The file keeps the password.
        const QByteArray bytes =
            bytesOf([&](OutStream &out) { return ConnectionCodec().save(out, connection); });
        TAuDBConnectionProps read;
        InStream in(bytes);
        ASSERT_TRUE(ConnectionCodec().load(in, read));
        EXPECT_EQ(read.DBConnectionString, c.stored);
    }
}

TEST(DBReportProps, ProjectWithTwoConnectionsRoundTrips)
{
    MessageCapture messages;
    QTemporaryDir dir;
    dir.setAutoRemove(false); // kept for a look on failure
    ASSERT_TRUE(dir.isValid());
    StorageContext ctx;
    // Supplies the codecs the project writer and reader use for object properties and for
    // connections.
    ctx.props = &ObjectCodec();
    ctx.connections = &ConnectionCodec();

    AppState state;
    state.IsDesigner = true;
    for (int i = 0; i < 2; ++i) {
        auto connection = std::make_unique<TAuDBConnectionProps>();
        connection->DBConnectionName = QStringLiteral("Database%1").arg(i + 1);
        // Database1 is an Access file path and Database2 a string connection with a password. Only
        // the second is marked connected, so every compared field differs between the two.
        connection->DBConnectionType = i ? dctString : dctAccess;
        connection->DBConnectionString = i ? "Provider=x;Password=p" : "\\shop.mdb";
        connection->ConnectionTimeout = 20 + i;
        connection->DBConnected = i == 1;
        state.DBConnections.append(std::move(connection));
    }
    const QString file = dir.filePath("two.pwp");
    ASSERT_TRUE(SaveProjectFile(state, file, {}, ctx)) << messages.all();

    AppState read;
    read.IsDesigner = true;
    ASSERT_TRUE(ReadProjectFile(file, read, ctx)) << messages.all();
    ASSERT_EQ(read.DBConnections.count(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto &a = static_cast<const TAuDBConnectionProps &>(state.DBConnections[i]);
        const auto &b = static_cast<const TAuDBConnectionProps &>(read.DBConnections[i]);
        EXPECT_EQ(b.DBConnectionName, a.DBConnectionName);
        EXPECT_EQ(b.DBConnectionString, a.DBConnectionString);
        EXPECT_EQ(b.DBConnectionType, a.DBConnectionType);
        EXPECT_EQ(b.ConnectionTimeout, a.ConnectionTimeout);
        EXPECT_EQ(b.DBConnected, a.DBConnected);
    }
    const QString again = dir.filePath("again.pwp");
    // Saves the project read back a second time; identical files show that reading and writing
    // lose nothing, the stored password included.
    ASSERT_TRUE(SaveProjectFile(read, again, file, ctx)) << messages.all();
    QFile first(file), second(again);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), second.readAll());
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.all();
    // Runs only when every assertion passed; a failed ASSERT returns earlier and leaves the
    // directory for inspection.
    dir.remove();
}
