texture g_Texture0;
sampler2D s0 = sampler_state { Texture = (g_Texture0); AddressU = 3; MinFilter = 2; };
float4 VS(float4 p : POSITION) : POSITION { return p; }
float4 PS(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(s0, uv); }
technique T { pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
