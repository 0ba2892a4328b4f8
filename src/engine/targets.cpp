/*
 * Resolves the names that actions use for a page's objects, menu items, status-bar panels, the
 * page and the application. Script syntax matches a bare name at any depth, ignoring letter case,
 * through walk. Prefixed syntax follows a path of names joined by " - " down the tree through
 * followPath, with below peeling off one level at a time. Both traversals keep their own stack, go
 * depth first in stored order and return the first match.
 */
#include "engine/targets.h"

#include "storage/records.h"

#include <optional>
#include <utility>
#include <vector>

namespace pw {

namespace {

const QString kJoin = QStringLiteral(" - ");

// The rest of path after "name - ", or null when path does not go through name.
std::optional<QStringView> below(QStringView path, const QString &name)
{
    // The path must be strictly longer than the name plus the joiner, so "Panel1 - " with nothing
    // after it fails. The prefix test is case sensitive. Example: path "Panel1 - Button1" with
    // name "Panel1" gives "Button1".
    if (path.size() <= name.size() + kJoin.size() || !path.startsWith(name) ||
        path.mid(name.size(), kJoin.size()) != kJoin)
        return std::nullopt;
    return path.mid(name.size() + kJoin.size());
}

OwnedList<TAuObject> &childrenOf(TAuObject &o)
{
    return o.Objects;
}
OwnedList<TMenuItemData> &childrenOf(TMenuItemData &m)
{
    return m.Items;
}

// Depth first over a tree with an explicit stack, so that no nesting depth
// can exhaust the call stack. visit returns true to stop.
template <class Node, class Visit> Node *walk(OwnedList<Node> &roots, Visit visit)
{
    std::vector<std::pair<OwnedList<Node> *, std::size_t>> stack{{&roots, 0}};
    while (!stack.empty()) {
        auto &[list, next] = stack.back();
        if (next >= list->size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the children are pushed, so each node is visited before its
        // children, and the parent resumes at its next sibling once the child level runs out.
        Node &node = (*list)[next++];
        if (visit(node))
            return &node;
        stack.emplace_back(&childrenOf(node), 0);
    }
    return nullptr;
}

// Prefixed syntax: follow the path's names down the tree, trying the
// candidates at each level in stored order.
template <class Node, class NameOf>
Node *followPath(OwnedList<Node> &roots, QStringView path, NameOf nameOf)
{
    struct Frame
    {
        OwnedList<Node> *list;
        std::size_t next;
        QStringView rest;
    };
    std::vector<Frame> stack{{&roots, 0, path}};
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.next >= f.list->size()) {
            stack.pop_back();
            continue;
        }
        Node &node = (*f.list)[f.next++];
        const QString name = nameOf(node);
        if (f.rest == QStringView(name))
            return &node;
        // The frame keeps its place while the children are searched, so a dead branch falls back
        // to a later sibling with the same name. Example: "A - B" with two objects named A, where
        // only the second holds B, finds B under the second.
        if (const auto rest = below(f.rest, name))
            stack.push_back({&childrenOf(node), 0, *rest});
    }
    return nullptr;
}

// A canonical non-negative decimal number filling the text, or -1.
int decimalIndex(QStringView digits)
{
    // At most 9 digits keeps the value below 1,000,000,000, inside int. A leading zero is refused
    // unless the text is "0", so "07" gives -1. Only ASCII digits pass the loop.
    if (digits.isEmpty() || digits.size() > 9 || (digits.size() > 1 && digits.front() == u'0'))
        return -1;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

TAuObject *FindPageObject(TAuObject *root, const QString &name, TAppScriptType syntax)
{
    // The root is never a candidate: both searches start with its children.
    if (!root || name.isEmpty())
        return nullptr;
    if (syntax == apstScript)
        return walk(root->Objects, [&](TAuObject &o) {
            return o.ObjectName.compare(name, Qt::CaseInsensitive) == 0;
        });
    return followPath(root->Objects, QStringView(name),
                      [](const TAuObject &o) { return o.ObjectName; });
}

TMenuItemData *FindMenuItem(OwnedList<TMenuItemData> *items, const QString &name,
                            TAppScriptType syntax)
{
    if (!items || name.isEmpty())
        return nullptr;
    if (syntax == apstScript) {
        static const QString prefix = QStringLiteral("menubar.");
        // The remainder after "menubar." is compared with what ItemNameOf gives for each item's
        // Hint. An empty remainder matches nothing.
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            return nullptr;
        const QStringView own = QStringView(name).mid(prefix.size());
        return walk(*items, [&](TMenuItemData &m) {
            return !own.isEmpty() && own.compare(ItemNameOf(m.Hint), Qt::CaseInsensitive) == 0;
        });
    }
    return followPath(*items, QStringView(name),
                      [](const TMenuItemData &m) { return ItemNameOf(m.Hint); });
}

int StatusPanelIndex(const QString &name, TAppScriptType syntax, bool scriptForm)
{
    static const QString prefixed = QStringLiteral("StatusBar - Panel[");
    // The bracketed form is case sensitive and is accepted in either syntax. Example: "StatusBar -
    // Panel[3]" has 20 characters and the prefix 18, so the digits are mid(18, 1), "3". "Panel[]"
    // and "Panel[03]" give -1.
    if (name.startsWith(prefixed) && name.endsWith(u']'))
        return decimalIndex(
            QStringView(name).mid(prefixed.size(), name.size() - prefixed.size() - 1));
    static const QString script = QStringLiteral("statusbar.panel");
    if (scriptForm && syntax == apstScript && name.startsWith(script, Qt::CaseInsensitive))
        return decimalIndex(QStringView(name).mid(script.size()));
    return -1;
}

bool NamesPage(const QString &name, TAppScriptType syntax)
{
    if (name == QLatin1String("~Form"))
        return true;
    return syntax == apstScript && name.compare(QLatin1String("form"), Qt::CaseInsensitive) == 0;
}

bool NamesApplication(const QString &name, TAppScriptType syntax)
{
    if (name == QLatin1String("~~Application"))
        return true;
    return syntax == apstScript && name.compare(QLatin1String("app"), Qt::CaseInsensitive) == 0;
}

} // namespace pw
