// The folder editor's category chips measured in the pixels painted, in light, in dark and after a switch
// from light to dark: a chosen chip's name in each tint on its wash of that tint, and an unchosen chip's.

#include "UI/Sheets/FolderEditorControls.h"
#include "UI/TextsReadAsPainted.h"

#include <QGridLayout>
#include <QLayout>

using TextsReadAsPainted::ShownText;

TEST(FolderChipsReadAsPainted, EveryChipsNameReadsOnItsFill) {
    TextsReadAsPainted::expectEachReads(
        {{"category chips",
          [](QWidget& host) {
              auto* chips = new QWidget(&host);
              auto* grid = new QGridLayout(chips);
              const QList<FolderTint> tints{FolderTint::ocean, FolderTint::sky,  FolderTint::teal,    FolderTint::mint,
                                            FolderTint::emerald, FolderTint::lime, FolderTint::yellow, FolderTint::amber,
                                            FolderTint::coral, FolderTint::crimson, FolderTint::pink, FolderTint::purple,
                                            FolderTint::indigo, FolderTint::slate};
              for (qsizetype i = 0; i < tints.size(); ++i) {
                  for (const bool checked : {true, false}) {
                      auto* chip = new CategoryChipButton(FolderIconCategory::all, chips);
                      chip->setObjectName(QStringLiteral("%1 %2").arg(rawValue(tints[i]), checked ? "chosen" : "not chosen"));
                      chip->setTint(tints[i]);
                      chip->setChecked(checked);
                      grid->addWidget(chip, int(i), checked ? 0 : 1);
                  }
              }
              host.layout()->addWidget(chips);
          },
          [](QWidget& host) {
              QList<ShownText> texts;
              for (const CategoryChipButton* chip : host.findChildren<CategoryChipButton*>())
                  texts.append({chip->objectName(), TextsReadAsPainted::placeIn(*chip, host, {6, 2, 6, 2})});
              return texts;
          },
          QSize(240, 560)}});
}
