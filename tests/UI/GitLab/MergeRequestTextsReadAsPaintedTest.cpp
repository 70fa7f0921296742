// A merge request's pipeline statuses, on their rows, and the placeholder of its missing description,
// measured in the pixels painted, in light, in dark and after a switch from light to dark.

#include "GitLabViewTestSupport.h"

#include "UI/GitLab/MergeRequestDetailView.h"
#include "UI/TextsReadAsPainted.h"

#include <QLabel>
#include <QLayout>

namespace {

using MergeRequestTextsReadAsPainted = GitLabViewTest;

}  // namespace

TEST_F(MergeRequestTextsReadAsPainted, EveryStatusAndTheDescriptionPlaceholderRead) {
    GitLabMergeRequest request = mergeRequest(101, "Move the lanes");
    request.description = std::nullopt;
    store->setMergeRequests({request});
    QList<GitLabPipeline> pipelines;
    for (const char* status : {"success", "failed", "running", "canceled"})
        pipelines.append(GitLabPipeline{.id = int(pipelines.size()) + 1, .status = status});
    store->setSelectedMRPipelines(pipelines);
    TextsReadAsPainted::expectEachReads(
        {{"pipelines", [this](QWidget& host) { host.layout()->addWidget(new MergeRequestDetailView(*store, &host)); },
          [](QWidget& host) {
              QList<TextsReadAsPainted::ShownText> texts;
              for (const QLabel* status : host.findChildren<QLabel*>("pipelineStatus"))
                  texts.append({status->text(), TextsReadAsPainted::placeIn(*status, host)});
              EXPECT_EQ(texts.size(), 4);
              texts.append(TextsReadAsPainted::child(host, "mergeRequestDescription"));
              return texts;
          },
          QSize(900, 700)}});
}
