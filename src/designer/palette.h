#pragma once

#include "model/types.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QScrollArea;
class QToolButton;

namespace pw {

// The object palette of the tool bar: the select tool and one tool per
// object type, in a strip that scrolls sideways by its arrows.
class TPaletteStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ScrollStep = 124;

    explicit TPaletteStrip(QWidget *parent = nullptr);

    // Web projects offer only the types a web page shows.
    void configure(bool webOnly);
    void pressSelectTool();
    std::optional<TObjectType> tool() const;
    // The tool button of a type (its object name is the tool's name), or
    // the select tool for none.
    QToolButton *toolButton(std::optional<TObjectType> type) const;
    int scrollPosition() const;
    void scrollBy(int pixels);

    // The palette's name of a type's tool ("Button" for the standard button).
    static QString toolName(TObjectType type);

signals:
    void toolChanged(std::optional<TObjectType> tool);
    // Enter or a double click on a tool: add one where the selection is.
    void toolActivated(TObjectType type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    QButtonGroup *m_group = nullptr;
    QToolButton *m_select = nullptr;
    QList<QToolButton *> m_tools;
};

} // namespace pw
