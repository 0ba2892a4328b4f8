/*
 * Checks that each object type's metadata tags properties with roles of a fitting kind, each role
 * at most once per type. It also checks that role-based access reads, writes and refuses values as
 * expected. Helpers flatten a type's metadata rows, descending into record fields but not list
 * elements, and serialise properties into a block through ObjectCodec. The round-trip test changes
 * every role value of each type, saves the block, loads it into a fresh object of that type and
 * compares the role values, while captured messages must stay empty.
 */
#include "fixture.h"

#include "objects/props/basicprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/typeregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include "support/messagecapture.h"

using namespace pw;
using namespace pw::testing;

namespace {

std::string text(const QJsonValue &v)
{
    // QJsonDocument serialises only objects and arrays, so a single value is wrapped in a
    // one-element array to print it compactly in failure messages.
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

// The metadata rows of a type with those of the records nested in it (not of
// list elements: a role belongs to the object, not to one of its columns).
void collectRows(const QJsonArray &rows, QList<QJsonObject> &out, bool nested)
{
    // Rows of kind "record" are followed into their "fields" and marked nested. Other rows, lists
    // included, are taken as they are.
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        row["nested"] = nested;
        out.append(row);
        if (row["kind"] == "record")
            collectRows(row["fields"].toArray(), out, true);
    }
}

QList<QJsonObject> rowsOf(TObjectType type)
{
    // Rows come out in metadata order, each record row before its fields, with the helper's
    // "nested" key taken off again.
    QList<QJsonObject> rows;
    collectRows(DescribeTypeMetadata(type)["properties"].toArray(), rows, false);
    for (QJsonObject &row : rows)
        row.remove("nested");
    return rows;
}

QSet<QString> rolesOf(TObjectType type)
{
    // Roles carried by several rows collapse into one entry, so duplicate checks need the row list
    // instead.
    QSet<QString> roles;
    for (const QJsonObject &row : rowsOf(type))
        if (row.contains("role"))
            roles.insert(row["role"].toString());
    return roles;
}

QByteArray blockOf(const TObjectProps &props)
{
    // A failed save is recorded as a test failure, but the bytes written so far are still
    // returned.
    QByteArray bytes;
    OutStream out(&bytes);
    EXPECT_TRUE(ObjectCodec().save(out, props));
    return bytes;
}

} // namespace

TEST(PropRoles, EveryTypeHasMetadataAndItsRoles)
{
    // Which kinds of value each role may stand for.
    const QHash<QString, QSet<QString>> kinds = {
        {"caption", {"string"}},  {"text", {"string"}},      {"lines", {"lines", "string"}},
        {"richtext", {"rtf"}},    {"font", {"font"}},        {"background", {"color"}},
        {"items", {"lines"}},     {"itemindex", {"int32"}},  {"checked", {"bool"}},
        {"picture", {"picture"}}, {"position", {"int32"}},   {"datetime", {"datetime"}},
        {"dataset", {"string"}},  {"datafield", {"string"}}, {"readonly", {"bool"}},
        {"events", {"events"}},
    };
    // A top-level row of this name and kind always carries the role.
    const struct
    {
        const char *name, *kind, *role;
    } byName[] = {
        {"Font", "font", "font"},
        {"Color", "color", "background"},
        {"Items", "lines", "items"},
        {"ItemIndex", "int32", "itemindex"},
        {"Checked", "bool", "checked"},
        {"DataSetName", "string", "dataset"},
        {"DataField", "string", "datafield"},
        {"ReadOnly", "bool", "readonly"},
        {"CustomEvents", "events", "events"},
    };
    // Every type index from 0 to ObjectTypeCount - 1 is visited. A missing class name stops the
    // whole test through ASSERT.
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const auto type = static_cast<TObjectType>(t);
        const QJsonObject meta = DescribeTypeMetadata(type);
        ASSERT_FALSE(meta["class"].toString().isEmpty()) << t;
        EXPECT_TRUE(meta["version"].isDouble()) << t;
        // A variable list stores nothing of its own.
        EXPECT_EQ(meta["properties"].toArray().isEmpty(), type == otVariableList) << t;

        // seen collects roles across top-level and nested rows, so a role may occur only once in
        // the whole type. kinds decides which value kinds a role may have, and lines may be either
        // a list or a single string.
        QSet<QString> seen;
        const QString cls = meta["class"].toString();
        for (const QJsonObject &row : rowsOf(type)) {
            const QString name = row["name"].toString();
            if (row.contains("role")) {
                const QString role = row["role"].toString();
                EXPECT_TRUE(kinds.value(role).contains(row["kind"].toString()))
                    << cls.toStdString() << "." << name.toStdString() << " " << text(row);
                EXPECT_FALSE(seen.contains(role))
                    << cls.toStdString() << " twice " << role.toStdString();
                seen.insert(role);
            }
            // Every caption has the role, nested ones too (the panel's is in its background).
            if (name == "Caption") {
                EXPECT_EQ(row["role"], "caption") << cls.toStdString();
            }
        }
        const QJsonArray top = meta["properties"].toArray();
        // The name rules apply only to top-level rows, so a nested Font or Color need not carry
        // the role.
        for (const auto &rule : byName) {
            for (const QJsonValue &v : top) {
                const QJsonObject row = v.toObject();
                if (row["name"] == rule.name && row["kind"] == rule.kind) {
                    EXPECT_EQ(row["role"], rule.role) << cls.toStdString() << "." << rule.name;
                }
            }
        }
    }
    // The connection's metadata is outside the type list and is expected under class
    // TAuDBConnection with six properties.
    const QJsonObject connection = DescribeConnectionMetadata();
    EXPECT_EQ(connection["class"], "TAuDBConnection");
    EXPECT_EQ(connection["properties"].toArray().size(), 6);
}

TEST(PropRoles, RepresentativeTypes)
{
    using Set = QSet<QString>;
    // Each set lists the exact roles a type must have, no more and no fewer. A variable list has
    // none.
    const std::pair<TObjectType, Set> cases[] = {
        {otStandardButton, {"caption", "font"}},
        {otImageButton, {"caption", "font", "picture"}},
        {otPanel, {"caption", "picture", "background", "font"}},
        {otImage, {"picture"}},
        {otMemo, {"events", "readonly", "lines", "font", "background"}},
        {otEdit, {"events", "text", "font", "background"}},
        {otCheckBox, {"caption", "font", "checked", "background"}},
        {otListBox, {"events", "items", "dataset", "font", "itemindex", "background"}},
        {otTrackBar, {"position", "events"}},
        {otDateTimePicker, {"events", "background", "font", "datetime"}},
        {otDBEdit, {"events", "background", "datafield", "dataset", "font", "readonly"}},
        {otDBQuery, {"events", "text"}},
        {otReport, {"dataset", "font", "caption"}},
        {otRepDBText, {"caption", "datafield", "dataset", "background", "font"}},
        {otRepImage, {"picture"}},
        {otDBChart, {"background"}},
        {otVariableList, {}},
    };
    for (const auto &[type, expected] : cases) {
        EXPECT_EQ(rolesOf(type), expected) << FindTypeInfo(type)->className;
    }
    // The font colour is the colour of the font row.
    EXPECT_EQ(FindTypeRole(otLabel, PropRole::FontColor), FindTypeRole(otLabel, PropRole::Font));
    // FindTypeRole returns the row itself, so a label's FontColor and Font give the same pointer.
    // A type without the role gives nullptr.
    EXPECT_EQ(FindTypeRole(otImage, PropRole::Font), nullptr);
    EXPECT_STREQ(FindTypeRole(otPanel, PropRole::Caption)->name, "Caption");
}

namespace {

// A value of the role's type other than the one at creation.
QVariant otherValue(PropRole role, const QVariant &now, int seed)
{
    // seed, the type index, varies strings and numbers per type, and each branch must give a value
    // unequal to now. Lines keep their current form: a string becomes a CRLF text, otherwise a
    // list with an empty middle entry. None and Events fall through to an invalid QVariant.
    switch (role) {
    case PropRole::Caption:
    case PropRole::Text:
    case PropRole::DataSet:
    case PropRole::DataField:
        return now.toString() + QStringLiteral("x%1").arg(seed);
    case PropRole::Lines:
    case PropRole::Items:
        return now.typeId() == QMetaType::QString
                   ? QVariant(QStringLiteral("one\r\ntwo"))
                   : QVariant(QStringList{QStringLiteral("one"), QString(), QStringLiteral("3")});
    case PropRole::RichText:
        return QByteArray("{\\rtf1\\ansi changed}");
    case PropRole::Font: {
        TFont f = now.value<TFont>();
        f.Name = QStringLiteral("Courier");
        f.Size += 3;
        return QVariant::fromValue(f);
    }
    case PropRole::FontColor:
    case PropRole::Background:
        return 0x00123456 + seed;
    case PropRole::ItemIndex:
    case PropRole::Position:
        return now.toInt() + 2 + seed;
    case PropRole::Checked:
    case PropRole::ReadOnly:
        return !now.toBool();
    case PropRole::Picture:
        return QVariant::fromValue(samplePicture(seed));
    case PropRole::DateTime:
        return now.toDouble() + 45000.5;
    case PropRole::None:
    case PropRole::Events:
        break;
    }
    return {};
}

} // namespace

TEST(PropRoles, ValuesByRoleRoundTripThroughTheBlock)
{
    // MessageCapture gathers the messages raised during the test, and they must stay empty to the
    // end.
    MessageCapture messages;
    int checked = 0;
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const auto type = static_cast<TObjectType>(t);
        const char *cls = FindTypeInfo(type)->className;
        // A fresh object from ObjectCodec holds the creation values that otherValue starts from.
        std::unique_ptr<TObjectProps> props = ObjectCodec().create(type);
        for (int r = int(PropRole::Caption); r <= int(PropRole::Events); ++r) {
            const auto role = static_cast<PropRole>(r);
            // Roles the type lacks must read as an invalid value and refuse a set.
            if (!FindTypeRole(type, role)) {
                EXPECT_FALSE(PropsRoleValue(*props, role).isValid()) << cls << " " << r;
                EXPECT_FALSE(SetPropsRoleValue(*props, role, 1)) << cls << " " << r;
                continue;
            }
            if (role == PropRole::Events)
                continue; // edited through the row's member, not as a value
            const QVariant before = PropsRoleValue(*props, role);
            ASSERT_TRUE(before.isValid()) << cls << " " << r;
            const QVariant wanted = otherValue(role, before, t);
            // A wanted value equal to the old one would make the round trip prove nothing, so it
            // stops the test.
            ASSERT_NE(wanted, before) << cls << " " << r;
            ASSERT_TRUE(SetPropsRoleValue(*props, role, wanted)) << cls << " " << r;
            EXPECT_EQ(PropsRoleValue(*props, role), wanted) << cls << " " << r;
            ++checked;
        }
        // What was set by role is what is stored.
        const QByteArray bytes = blockOf(*props);
        // The block of the changed object is loaded into a new object of the same type. The
        // comparison loop stops before Events, whose values are not compared.
        std::unique_ptr<TObjectProps> back = ObjectCodec().create(type);
        InStream in(bytes);
        ASSERT_TRUE(ObjectCodec().load(in, *back)) << cls;
        for (int r = int(PropRole::Caption); r < int(PropRole::Events); ++r) {
            const auto role = static_cast<PropRole>(r);
            EXPECT_EQ(PropsRoleValue(*back, role), PropsRoleValue(*props, role)) << cls << " " << r;
        }
    }
    // More than 200 changed role values across all types guards against the loop quietly skipping
    // most of them.
    EXPECT_GT(checked, 200);
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.all();
}

TEST(PropRoles, ValuesThatDoNotFitAreRefused)
{
    TAuMemoProps memo;
    // The memo accepts a plain number as a colour. A string, a number beyond 32 bits such as 2^40,
    // a string given as a font, and a caption, which a memo lacks, are all refused and leave Color
    // at 0x00FF00.
    ASSERT_TRUE(SetPropsRoleValue(memo, PropRole::Background, 0x00FF00));
    EXPECT_FALSE(SetPropsRoleValue(memo, PropRole::Background, QStringLiteral("green")));
    EXPECT_FALSE(SetPropsRoleValue(memo, PropRole::Background, qlonglong(1) << 40));
    EXPECT_FALSE(SetPropsRoleValue(memo, PropRole::Font, QStringLiteral("Arial")));
    EXPECT_FALSE(SetPropsRoleValue(memo, PropRole::Caption, QStringLiteral("none")));
    EXPECT_EQ(memo.Color, 0x00FF00);

    // Lines take a list or a text; the font colour changes only the font's colour.
    ASSERT_TRUE(SetPropsRoleValue(memo, PropRole::Lines, QStringLiteral("a\r\nb")));
    // The CRLF text is split into the two lines a and b.
    EXPECT_EQ(memo.Lines, QStringList({"a", "b"}));
    const TFont font = memo.Font;
    // FontColor writes only Font.Color; the font name is kept.
    ASSERT_TRUE(SetPropsRoleValue(memo, PropRole::FontColor, 0x0000FF));
    EXPECT_EQ(memo.Font.Color, 0x0000FF);
    EXPECT_EQ(memo.Font.Name, font.Name);

    // Enumerations take their value names; a number outside the byte is refused.
    const PropertyInfo *alignment = nullptr;
    // Alignment is found by name among the memo's property rows.
    for (const PropertyInfo &p : FindTypeInfo(otMemo)->block.props)
        if (QLatin1String(p.name) == QLatin1String("Alignment"))
            alignment = &p;
    ASSERT_NE(alignment, nullptr);
    ASSERT_TRUE(SetPropertyValue(*alignment, static_cast<TObjectProps *>(&memo),
                                 QStringLiteral("taCenter")));
    // taCenter maps to 2. Then 256 does not fit a byte and is refused, leaving 2 in place.
    EXPECT_EQ(memo.Alignment, 2);
    EXPECT_FALSE(SetPropertyValue(*alignment, static_cast<TObjectProps *>(&memo), 256));
    EXPECT_EQ(PropertyValue(*alignment, static_cast<const TObjectProps *>(&memo)), 2);

    // Event lists are reached through their row's member.
    const PropertyInfo *events = FindTypeRole(otMemo, PropRole::Events);
    ASSERT_NE(events, nullptr);
    // The events row is reached by address: PropertyAddress yields the memo's own CustomEvents
    // member.
    EXPECT_EQ(PropertyAddress(*events, static_cast<TObjectProps *>(&memo)), &memo.CustomEvents);
}
