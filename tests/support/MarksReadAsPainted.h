#pragma once

#include <QString>

class QImage;
class QWidget;

// Every text that `widget` and the children showing in it paint reads at TextContrast::minimumForText, and
// every icon a control paints (a button's, a tab's close mark, a disclosure chevron) at
// TextContrast::minimumForControls, each measured on `image` (`widget` as grabbed) between its strongest
// pixel and the commonest one under it. The marks are found by recording the painting, not named: a text no
// test knows of is measured too. A disabled control is left out, and so is a symbol a view paints faded as
// its own disabled control: they are meant to read as out of use.
void expectEveryMarkReads(QWidget& widget, const QImage& image, const QString& view);
