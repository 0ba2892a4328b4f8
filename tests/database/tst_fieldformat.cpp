// Display formats and the arithmetic of calculated fields.

#include "database/fieldformat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pw;

// Each row gives a format, a value and the text expected. ";" splits a format into positive,
// negative and zero sections, as the "($42.00)" and "zero" rows show. Quoted text is copied as it
// stands.
TEST(FieldFormat, FloatFormats)
{
    struct Row
    {
        const char *format;
        double value;
        const char *text;
    };
    const Row rows[] = {
        {"0.00", 3.14159, "3.14"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -0.004, "0.00"}, // rounds to zero: no sign
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.##", 2.5, "2.5"},
        {"0.##", 2, "2"},
        {"#.##", 0.5, ".5"},
        {"000", 7, "007"},
        {"$#,##0.00;($#,##0.00)", -42, "($42.00)"},
        {"0.0;-0.0;\"zero\"", 0, "zero"},
        {"\"Total: \"0.0\" kg\"", 12.25, "Total: 12.3 kg"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"", 0.1, "0.1"},
    };
    // The format is printed with a failure, so the failing row can be identified.
    for (const Row &r : rows)
        EXPECT_EQ(FormatFloat(r.format, r.value).toStdString(), r.text) << r.format;
}

TEST(FieldFormat, TextDateAndNumberFields)
{
    // Each "~" in a text format is replaced, and an empty format returns the text unchanged.
    EXPECT_EQ(FormatFieldText("Name: ~ (~)", ftWideString, "Ann", "Ann"), "Name: Ann (Ann)");
    EXPECT_EQ(FormatFieldText("", ftWideString, "Ann", "Ann"), "Ann");
    EXPECT_EQ(FormatFieldText("0.0", ftInteger, 3, "3"), "3.0");
    // A null value gives empty text, even under a numeric format.
    EXPECT_EQ(FormatFieldText("0.0", ftInteger, QVariant(), ""), "");
    EXPECT_EQ(FormatFieldText("yyyy/mm/dd", ftDate, QDate(2024, 2, 9), "2024-02-09"), "2024/02/09");
    EXPECT_EQ(FieldTypeOf(QMetaType(QMetaType::LongLong)), ftLargeint);
    EXPECT_TRUE(IsNumericFieldType(ftCurrency));
    EXPECT_FALSE(IsNumericFieldType(ftWideString));
}

// The lookup sets isField for "a" and "t" only, and returns a value for "a" (4) alone.
TEST(FieldFormat, CalculatedTerms)
{
    // Fields: a = 4 (numeric), t (text: no value); anything else is a number or nothing.
    const FieldNumber fields = [](const QString &name, bool *isField) -> std::optional<double> {
        *isField = name == "a" || name == "t";
        if (name == "a")
            return 4.0;
        return std::nullopt;
    };
    struct Row
    {
        QList<TCalFieldParam> plus, minus;
        double result;
    };
    // The last row is a plus term of a·a/1 = 16 minus a minus term of 1·a/4 = 1, which gives 15.
    const Row rows[] = {
        {{{"1", "a", "0"}}, {}, 0}, // a divisor of 0 gives 0
        {{{"3", "2", ""}}, {}, 6},  // numbers multiply
        {{{"", "a", "2"}}, {}, 2},  // no multiplier: the field
        {{{"x", "y", "1"}}, {}, 0}, // neither has a value
        {{{"5", "t", "1"}}, {}, 5}, // a text field gives no value
        {{{"a", "a", "1"}}, {{"1", "a", "4"}}, 15},
    };
    for (const Row &r : rows) {
        const TTableCalField f{"c", ftFloat, 20, r.plus, r.minus};
        EXPECT_DOUBLE_EQ(CalculateField(f, fields), r.result);
    }
    // Currency rounds to four decimals: 1.234567 gives 1.2346.
    EXPECT_EQ(CalculatedValue(ftCurrency, 1.234567).toDouble(), 1.2346);
    EXPECT_EQ(CalculatedValue(ftWideString, 2.5).toString(), "2.5");
    EXPECT_EQ(CalculatedValue(ftFloat, 2.5).typeId(), QMetaType::Double);
}
