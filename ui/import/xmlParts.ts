// Reading the XML parts of a workbook with a conformant parser (saxes): a part
// that is not well-formed XML is refused, never guessed at. Element names are
// taken without their namespace prefix, since exporters differ in whether
// they write one.

import { SaxesParser } from 'saxes';

/** Attributes under their names as written, prefix included. */
export type Attributes = Readonly<Record<string, string>>;

export interface XmlHandlers {
  open?(name: string, attributes: Attributes): void;
  text?(text: string): void;
  close?(name: string): void;
}

/** The message of a reading failure, in the words the import drawer shows. */
export function readFailure(detail: string): Error {
  return new Error(`Excel dosyası okunamadı: ${detail}`);
}

/** An element or attribute name without its namespace prefix. */
export const localName = (name: string) => name.slice(name.indexOf(':') + 1);

const OPTIONS = { position: false, xmlns: false } as const;
type Parser = SaxesParser<typeof OPTIONS>;

function createParser(partName: string, handlers: XmlHandlers): Parser {
  const parser = new SaxesParser(OPTIONS);
  parser.on('error', () => {
    throw readFailure(`${partName} bölümü geçerli bir XML değil.`);
  });
  const { open, text, close } = handlers;
  if (open) parser.on('opentag', (tag) => open(localName(tag.name), tag.attributes));
  if (text) {
    // A CDATA section is text like any other, only written without escapes.
    parser.on('text', text);
    parser.on('cdata', text);
  }
  if (close) parser.on('closetag', (tag) => close(localName(tag.name)));
  return parser;
}

/** A parser that takes a part's text in pieces, reporting to the handlers as it goes. */
export interface XmlPieceParser {
  write(text: string): void;
  /** Ends the text: fails on a part left unfinished. */
  close(): void;
}

export function xmlPieceParser(partName: string, handlers: XmlHandlers): XmlPieceParser {
  const parser = createParser(partName, handlers);
  return {
    write: (text) => void parser.write(text),
    close: () => void parser.close(),
  };
}

/** Parses a whole part at once: for the small parts (workbook, relationships, styles, shared strings). */
export function parseXml(xml: string, partName: string, handlers: XmlHandlers): void {
  createParser(partName, handlers).write(xml).close();
}
