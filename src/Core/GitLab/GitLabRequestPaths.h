#pragma once

#include <QString>

struct GitLabProjectIdentifier;

// The pieces of GitLab request addresses. Text from people or servers (project paths, branch names, ids
// of discussions) is percent-encoded wherever it goes, so a "/", "&", "+", "=", ";" or "?" in it can never
// change which resource or which parameter a request names.
namespace GitLabRequestPaths {

// Every character but ASCII letters and digits percent-encoded as UTF-8 ("a/b-c" gives "a%2Fb%2Dc").
QString encodedSegment(const QString& text);
// A query value: as a segment, but "/" stays as it is.
QString encodedQueryValue(const QString& text);
// The API root of `baseURL`, "/projects/" and the project's encoded path.
QString projectURL(const QString& baseURL, const GitLabProjectIdentifier& project);

}  // namespace GitLabRequestPaths
