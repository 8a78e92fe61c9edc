// The payloads a save writes: the demo business as the application stores it, and a business with
// 5,000 records (card statements, dealer debts and marketplace receivables), made from the demo
// records with identifiers of their own.
const COLLECTIONS = ['statements', 'dealerDebts', 'receivables'];

export function largePayloadText(demoText, records = 5000) {
  const state = JSON.parse(demoText);
  const templates = Object.fromEntries(COLLECTIONS.map((name) => [name, state[name]]));
  for (const name of COLLECTIONS) state[name] = [];
  for (let i = 0; i < records; i++) {
    const name = COLLECTIONS[i % COLLECTIONS.length];
    const template = templates[name][i % templates[name].length];
    state[name].push({ ...structuredClone(template), id: `${template.id}-${i}` });
  }
  return JSON.stringify(state);
}
