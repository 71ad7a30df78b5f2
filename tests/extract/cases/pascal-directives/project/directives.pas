unit Directives;

interface

const
  CNotScanned = 'not scanned without a directive';

{lexmint: scan-all}
const
  CDefault = 'into the default domain';
{lexmint: reset}

{lexmint: scan-all text-domain='units'}
const
  CUnits = 'into units';
  CIt = 'It''s';
resourcestring
  SBoth = 'resource string under scan-all';
{lexmint: reset}
{lexmint: reset}
{LEXMINT: Scan-All Text-Domain = 'It''s'}
const
  CQuoted = 'domain with a quote';
{lexmint: reset}
{lexmint: scan-all text-domain=''}
{lexmint: scan-all text-domain='unterminated}
{lexmint: frobnicate}
x {lexmint: scan-all} is no directive here
const
  CAfter = 'not scanned either';
{lexmint: scan-all text-domain='late'}
const
  CLate = 'directive still open';
end.
