// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ControlTheme.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace ControlTheme {

namespace {

    constexpr auto fusionStyle = "Fusion";
    // How far inside a push button's face its focus frame lies.
    constexpr int focusInset = 3;
    // Where a menu item's check mark goes: the place of Fusion's check box.
    constexpr int menuMarkMargin = 3;
    constexpr int menuMarkSize = 14;
    // The scheme in force, 0 for the base look. switchOn() writes it; calling useBaseLook()
    // directly leaves it as it was.
    int g_scheme = 0;

    // Fusion, with the keyboard on the menu bar at Alt pressed and released
    // alone, as on every desktop: the base look, and the theme's below it.
    class ProgramStyle : public QProxyStyle {
    public:
        // The proxy owns the Fusion style made here and deletes it with itself. Naming Fusion
        // keeps the look the same whatever style the desktop would choose.
        ProgramStyle()
            : QProxyStyle(QStyleFactory::create(QString::fromLatin1(fusionStyle)))
        {
        }

        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returned) const override
        {
            if (hint == SH_MenuBar_AltKeyNavigation)
                return 1;
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }

        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override
        {
            // Fusion lights a menu bar title only while its menu is open:
            // the title the keyboard is on is lit the same way. (Under the
            // mouse alone the bar has no focus, and nothing changes.)
            if (element == CE_MenuBarItem && (option->state & State_Selected) && widget && widget->hasFocus()) {
                // The cast gives null for an option of another type, and the item is then drawn
                // the plain way below.
                if (const auto* title = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                    // The caller's option is const, so the sunken state, which Fusion draws as an
                    // open title, is set on a copy.
                    QStyleOptionMenuItem lit(*title);
                    lit.state |= State_Sunken;
                    QProxyStyle::drawControl(element, &lit, painter, widget);
                    return;
                }
            }
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    };

    // Redraws button faces, indicators and frames in shades of one colour and leaves the rest to
    // Fusion. Fusion asks its proxy for the primitives inside a control, so drawPrimitive() is
    // also reached while a base drawControl() or drawComplexControl() call is running.
    class ThemeStyle : public ProgramStyle {
    public:
        explicit ThemeStyle(QColor frame)
            : m_frame(frame)
        {
        }

        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override
        {
            switch (element) {
            // A held button has State_Sunken and gets the reversed gradient. The face is painted
            // before the focus frame, which it would otherwise cover.
            case PE_PanelButtonCommand:
            case PE_PanelButtonBevel:
                drawFace(option, painter, option->rect, !(option->state & State_Sunken));
                // Fusion asks for no focus frame on a push button: it goes
                // inside the face, as on Windows.
                if (option->state & State_HasFocus)
                    drawFocusFrame(option, painter,
                                   option->rect.adjusted(focusInset, focusInset, -focusInset, -focusInset));
                return;
            case PE_IndicatorCheckBox:
                drawFace(option, painter, option->rect, true);
                // A partly checked box (State_NoChange) gets the same mark as a checked one.
                if (option->state & (State_On | State_NoChange))
                    drawCheckMark(painter, option->rect);
                return;
            case PE_IndicatorRadioButton:
                drawRadio(option, painter);
                return;
            case PE_FrameLineEdit:
            case PE_FrameGroupBox:
                drawFrame(painter, option->rect);
                return;
            case PE_PanelLineEdit:
                // The base colour fills one pixel inside the edge, leaving that outer pixel to the
                // frame.
                painter->fillRect(option->rect.adjusted(1, 1, -1, -1), option->palette.brush(QPalette::Base));
                drawFrame(painter, option->rect);
                return;
            case PE_FrameFocusRect:
                drawFocusFrame(option, painter, option->rect);
                return;
            default:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
            }
        }

        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override
        {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            // The null test must come before checkType is read. Whatever is not a checkable menu
            // item goes to ProgramStyle, not straight to QProxyStyle, so that the menu bar title
            // under the keyboard is still lit.
            if (element != CE_MenuItem || !item || item->checkType == QStyleOptionMenuItem::NotCheckable) {
                ProgramStyle::drawControl(element, option, painter, widget);
                return;
            }
            // As in a Windows menu: a check mark on the checked item and
            // nothing, not even an empty box, on the others.
            QStyleOptionMenuItem unmarked(*item);
            unmarked.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &unmarked, painter, widget);
            // The mark is centred by height: in an item with top 0 and height 24, center().y() is
            // 11, so the mark starts at 11 - 7 = 4 and covers rows 4 to 17.
            if (item->checked)
                drawCheckMark(painter,
                              QRect(item->rect.left() + menuMarkMargin, item->rect.center().y() - menuMarkSize / 2,
                                    menuMarkSize, menuMarkSize));
        }

        void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                const QWidget* widget) const override
        {
            // Fusion draws first; its own edge would otherwise lie over the theme's frame.
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            if (control == CC_ComboBox || control == CC_SpinBox)
                drawFrame(painter, option->rect);
        }

    private:
        void drawFrame(QPainter* painter, const QRect& rect) const
        {
            painter->save();
            painter->setPen(m_frame);
            painter->setBrush(Qt::NoBrush);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size. For a
            // control of 80 by 24 the rectangle is 79 by 23, so the line falls on columns 0 and 79
            // and rows 0 and 23, inside the control.
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }

        // As on Windows: a dotted frame once the learner has moved the focus
        // with the keyboard, none while only the mouse is used.
        static void drawFocusFrame(const QStyleOption* option, QPainter* painter, const QRect& rect)
        {
            if (!(option->state & State_KeyboardFocusChange))
                return;
            painter->save();
            painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }

        // Fills the face with a vertical gradient and then frames it. Raised runs from light at
        // the top to shade at the bottom; pressed swaps the two, so the face looks hollow.
        void drawFace(const QStyleOption* option, QPainter* painter, const QRect& rect, bool raised) const
        {
            painter->save();
            QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
            // A disabled face starts from the window's grey instead of white, which makes it look
            // flatter.
            const QColor light
                = option->state & State_Enabled ? QColor(Qt::white) : option->palette.color(QPalette::Window);
            // A higher factor gives a paler colour, so the pressed face has the deeper shade.
            const QColor shade = m_frame.lighter(raised ? 170 : 140);
            gradient.setColorAt(0, raised ? light : shade);
            gradient.setColorAt(1, raised ? shade : light);
            painter->fillRect(rect.adjusted(1, 1, -1, -1), gradient);
            painter->restore();
            drawFrame(painter, rect);
        }

        void drawCheckMark(QPainter* painter, const QRect& rect) const
        {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(m_frame.darker(220), 2));
            // For a box of 14 by 14 at the origin, r runs from 3 to 11 both ways, and the stroke
            // goes from (3, 7) down to (6.2, 11) and up to (11, 3). The margin leaves room for the
            // pen, which is 2 wide.
            const QRectF r = QRectF(rect).adjusted(3, 3, -3, -3);
            painter->drawPolyline(
                QPolygonF({ QPointF(r.left(), r.center().y()), QPointF(r.left() + r.width() * 0.4, r.bottom()),
                            QPointF(r.right(), r.top()) }));
            painter->restore();
        }

        void drawRadio(const QStyleOption* option, QPainter* painter) const
        {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // The pen is centred on the outline, so half a pixel of inset keeps its outer half
            // within the rectangle and the circle is not clipped.
            const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            QLinearGradient gradient(r.topLeft(), r.bottomLeft());
            gradient.setColorAt(0, Qt::white);
            gradient.setColorAt(1, m_frame.lighter(170));
            painter->setBrush(gradient);
            painter->setPen(m_frame);
            painter->drawEllipse(r);
            if (option->state & State_On) {
                painter->setBrush(m_frame.darker(220));
                painter->setPen(Qt::NoPen);
                // The last two arguments are radii: a quarter of the width makes the dot half as
                // wide as the ring.
                painter->drawEllipse(r.center(), r.width() / 4, r.height() / 4);
            }
            painter->restore();
        }

        // The theme's single colour: frames use it as it is, faces a lighter shade, and check
        // marks and radio dots a darker one.
        QColor m_frame;
    };

} // namespace

// The invalid QColor returned for other numbers is how switchOn() learns that a scheme has no
// theme.
QColor schemeColour(int scheme)
{
    switch (scheme) {
    case 1:
        return QColor(123, 158, 189);
    case 2:
        return QColor(164, 185, 127);
    case 3:
        return QColor(198, 197, 215);
    default:
        return QColor();
    }
}

QPalette palette()
{
    // Qt's Fusion palette, its colours derived from the window's grey as Qt
    // derives them (darker() and lighter() keep more than 8 bits a channel).
    const QColor window(239, 239, 239);
    // darker() divides the brightness by the factor in percent: 239 gives about 184 for mid and
    // 159 for dark, and 159 gives about 118 for shadow.
    const QColor mid = window.darker(130);
    const QColor dark = window.darker(150);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    QColor placeholder(Qt::black);
    placeholder.setAlpha(128);

    // The constructor fills all colour groups alike. window.lighter(150) would pass 255 and is
    // capped there, so the light role is white.
    QPalette colours(Qt::black, window, window.lighter(150), dark, mid, Qt::black, Qt::white, Qt::white, window);
    colours.setBrush(QPalette::Midlight, mid.lighter(110));
    colours.setBrush(QPalette::Shadow, shadow);
    colours.setBrush(QPalette::HighlightedText, Qt::white);
    colours.setBrush(QPalette::Highlight, QColor(48, 140, 198));
    colours.setBrush(QPalette::Link, Qt::blue);
    colours.setBrush(QPalette::LinkVisited, Qt::magenta);
    colours.setBrush(QPalette::AlternateBase, QColor(247, 247, 247));
    colours.setBrush(QPalette::ToolTipBase, QColor(255, 255, 220));
    colours.setBrush(QPalette::ToolTipText, Qt::black);
    colours.setBrush(QPalette::PlaceholderText, placeholder);
    colours.setBrush(QPalette::NoRole, QBrush());
    for (const auto role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
        colours.setBrush(QPalette::Disabled, role, disabledText);
    // The calls without a group set the role in every group, so the disabled colours must come
    // after them or they would be overwritten.
    colours.setBrush(QPalette::Disabled, QPalette::Base, window);
    colours.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    colours.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    colours.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    return colours;
}

// The application takes ownership of the new style and deletes the one it replaces, so no pointer
// to a style may be kept across this call.
void useBaseLook()
{
    QApplication::setStyle(new ProgramStyle);
    // Set after the style, which brings its own (or the platform theme's) palette.
    QApplication::setPalette(palette());
}

void switchOn(int scheme)
{
    const QColor frame = schemeColour(scheme);
    // An unknown number is recorded as 0: switchOn(7) gives the base look, and currentScheme()
    // then returns 0, not 7.
    g_scheme = frame.isValid() ? scheme : 0;
    if (!frame.isValid()) {
        useBaseLook();
        return;
    }
    QApplication::setStyle(new ThemeStyle(frame));
    // The palette is the same in every scheme; only the style's frame colour differs. It follows
    // setStyle() for the reason given in useBaseLook().
    QApplication::setPalette(palette());
}

int currentScheme() { return g_scheme; }

} // namespace ControlTheme
