#pragma once

#include "engine/ui/Text.h"

#include <string>

namespace TarnwickGames::PrivacyPolicyPopup {

/// The rich text of a markdown source, for the canvas's text: headings bold and larger, paragraphs apart, lists with
/// bullets or numbers, strong spans bold, and links as "<link="address">" around their text so that a tap can find
/// the address. Other markup shows its plain text; raw HTML is dropped.
std::string MarkdownToRichText(std::string_view markdown, int fontSize);

/// Shows a markdown source in the text component beside it. The text's own color tints every glyph, so it is best
/// white, with the body's color here.
class MarkdownText final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    const std::string& Source() const { return _source; }
    /// Renders the source at the text's font size.
    void SetSource(std::string source);
    Engine::Text* Target() const { return _text.Get(); }

private:
    std::string _source;
    Engine::Handle<Engine::Text> _text;
    /// "#RRGGBB" or "#RRGGBBAA"; the links keep their own.
    std::string _bodyColor = "#202633";
};

} // namespace TarnwickGames::PrivacyPolicyPopup
