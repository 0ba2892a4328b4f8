// The script form of 10,000 actions: written and read back against parsing
// the same list's JSON dump, and shown in the script editor against a plain
// text editor (loading, and one keystroke in the middle).
#include "ratioreporter.h"

#include "editors/codeeditor.h"
#include "methods/script.h"
#include "objects/props/jsonform.h"

#include <QApplication>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdio>

using namespace pw;

namespace {

// Appends one variable to list and sets only its type and name; every other field keeps whatever
// append gives the new element.
void declare(OwnedList<TVariable> &list, TVariableType type, const char *name)
{
    TVariable &v = list.append();
    v.VarType = type;
    v.VarName = QString::fromLatin1(name);
}

// Appends an action with command c and up to three parameters, which default to empty strings, and
// returns the appended action so callers can fill its nested Actions1 list or set extra fields
// such as OptionInt.
TAuAction &add(TAuActions &list, TCommandType c, const char *p1, const char *p2 = "",
               const char *p3 = "")
{
    TAuAction &a = list.Actions.append();
    a.Command = c;
    a.Param1 = QString::fromLatin1(p1);
    a.Param2 = QString::fromLatin1(p2);
    a.Param3 = QString::fromLatin1(p3);
    return a;
}

// Builds the shared data once: a project with a Count variable, a page holding Button1, and an
// action list whose locals are i, b, s and x. The constructor then derives the script lines, their
// joined text and the indented JSON dump from that one list, so every benchmark works on the same
// content.
struct Sample
{
    Sample()
    {
        // Script syntax for the project, which the read-back benchmark hands to the parser through
        // its context.
        project.AppScriptType = apstScript;
        declare(project.Variables, vtInteger, "Count");
        // Button1 on the page gives the ctCallObjectMethod actions below an object name the page
        // contains.
        TAuObject &button = page.PanelObject->Objects.append();
        button.ObjectName = QStringLiteral("Button1");
        button.ObjectType = otStandardButton;
        // The list's own Variables serves as the locals: an array whose elements i, b, s and x are
        // the names the actions use.
        list.Variables.VarType = vtArray;
        declare(list.Variables.ArrayValue, vtInteger, "i");
        declare(list.Variables.ArrayValue, vtBoolean, "b");
        declare(list.Variables.ArrayValue, vtString, "s");
        declare(list.Variables.ArrayValue, vtFloat, "x");
        // 1,000 loops of 9 actions: 10,000 actions in all.
        for (int k = 0; k < 1000; ++k) {
            // Each outer action is a ctLoop over Count with b as its second parameter; the nine
            // actions below go into its Actions1, so each pass adds 1 + 9 actions.
            TAuAction &loop = add(list, ctLoop, "Count", "b");
            add(loop.Actions1, ctAdd, "i", "i", "1");
            add(loop.Actions1, ctSub, "x", "x", "1.5");
            // The quoted literal contains a comma, so every loop has a comma inside a string
            // parameter.
            add(loop.Actions1, ctAssign, "s", "'text, with a comma'");
            add(loop.Actions1, ctLess, "b", "i", "Count");
            add(loop.Actions1, ctIntToStr, "s", "i");
            add(loop.Actions1, ctStrToInt, "i", "s", "b");
            add(loop.Actions1, ctNot, "b", "b");
            // Param3 has a CR LF pair between the object name and b, and OptionInt records the
            // button's object type.
            add(loop.Actions1, ctCallObjectMethod, "Button1", "SetVisible", "Button1\r\nb")
                .OptionInt = otStandardButton;
            add(loop.Actions1, ctMul, "x", "x", "x");
        }
        // Written with the same arguments the write-read benchmark uses, so lines matches what
        // each timed iteration produces; main prints its count.
        ActionsToScripts(list, list.Variables, false, lines, nullptr);
        text = lines.join(u'\n');
        // The full-detail dump is made once here; only its parsing is timed.
        json = QJsonDocument(JsonActions(list, JsonDetail::Full)).toJson(QJsonDocument::Indented);
    }
    TAutoRunProject project;
    TPageData page;
    TAuActions list;
    QStringList lines;
    QString text;
    QByteArray json;
};

// Function-local static: the sample is built on the first call, which main makes in its first
// printf, after QApplication exists and before any benchmark runs.
Sample &sample()
{
    static Sample s;
    return s;
}

// Each iteration writes the list to script lines and parses them into a fresh action list. Any
// result other than -1 from ScriptsToActions counts as a failure: its message is reported and the
// loop ends.
void BM_ScriptWriteRead(benchmark::State &state)
{
    Sample &s = sample();
    // The parser context is built once, outside the timed loop.
    const ScriptContext context{&s.project, &s.page, false};
    for (auto _ : state) {
        QStringList lines;
        ActionsToScripts(s.list, s.list.Variables, false, lines, nullptr);
        TAuActions read;
        TVariable locals;
        QString message;
        if (ScriptsToActions(read, lines, true, context, locals, &message) != -1) {
            state.SkipWithError(message.toUtf8().constData());
            break;
        }
    }
}

// Reference for the script round trip. Only fromJson on the prepared bytes is timed, and
// DoNotOptimize keeps its result from being discarded.
void BM_DumpJsonParse(benchmark::State &state)
{
    Sample &s = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(s.json));
}

// Each iteration builds a new editor and loads the whole text, so widget construction is part of
// the measured load. Reading blockCount uses the loaded document.
template <class Editor> void load(benchmark::State &state)
{
    Sample &s = sample();
    for (auto _ : state) {
        Editor editor;
        editor.setPlainText(s.text);
        benchmark::DoNotOptimize(editor.document()->blockCount());
    }
}

void BM_LoadScriptEditor(benchmark::State &state)
{
    load<TCodeEditor>(state);
}

void BM_LoadPlainEditor(benchmark::State &state)
{
    load<QPlainTextEdit>(state);
}

// The editor is loaded once, outside the loop. Each iteration types x at the end of the middle
// block and deletes it again, so the text returns to its starting state; with 1,000 blocks the
// edited block would be number 500.
template <class Editor> void keystroke(benchmark::State &state)
{
    Sample &s = sample();
    Editor editor;
    editor.setPlainText(s.text);
    const QTextBlock middle =
        editor.document()->findBlockByNumber(editor.document()->blockCount() / 2);
    for (auto _ : state) {
        // A new cursor is placed on the stored block on every iteration.
        QTextCursor c(middle);
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(QStringLiteral("x"));
        c.deletePreviousChar();
    }
}

void BM_KeystrokeScriptEditor(benchmark::State &state)
{
    keystroke<TCodeEditor>(state);
}

void BM_KeystrokePlainEditor(benchmark::State &state)
{
    keystroke<QPlainTextEdit>(state);
}

} // namespace

// The whole-list benchmarks report in milliseconds and the keystroke ones in microseconds.
BENCHMARK(BM_ScriptWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScriptEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlainEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeScriptEditor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokePlainEditor)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // The offscreen platform lets widgets be created without a display; it is set before
    // QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%lld script lines, %lld bytes of JSON\n", qlonglong(sample().lines.size()),
                qlonglong(sample().json.size()));
    RatioReporter reporter;
    // The reporter collects each benchmark's results, and the ratios below read CPU seconds from
    // it by benchmark name.
    RunInterleaved(argc, argv, reporter);
    // CPU seconds of a divided by those of b. A zero b gives 0.0 instead of a division by zero; 6
    // ms against 2 ms prints 3.00.
    const auto ratio = [&](const char *a, const char *b) {
        const double x = reporter.cpuSecondsOf(a), y = reporter.cpuSecondsOf(b);
        return y > 0 ? x / y : 0.0;
    };
    std::printf("\nscript write + read / JSON dump parse   = %.2f (target <= 3)\n",
                ratio("BM_ScriptWriteRead", "BM_DumpJsonParse"));
    std::printf("script editor load / plain editor load  = %.2f (target <= 2)\n",
                ratio("BM_LoadScriptEditor", "BM_LoadPlainEditor"));
    std::printf("script editor key / plain editor key    = %.2f (target <= 2)\n",
                ratio("BM_KeystrokeScriptEditor", "BM_KeystrokePlainEditor"));
    return 0;
}
